<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Portuguese: the shared layout with Portuguese labels and number format. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="."/>
  <xsl:variable name="amountPattern" select="'#.##0,00'"/>

  <xsl:variable name="l.invoice">Fatura</xsl:variable>
  <xsl:variable name="l.seller">Fornecedor</xsl:variable>
  <xsl:variable name="l.buyer">Adquirente</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Número da fatura</xsl:variable>
  <xsl:variable name="l.issueDate">Data de emissão</xsl:variable>
  <xsl:variable name="l.taxPointDate">Data de exigibilidade do IVA</xsl:variable>
  <xsl:variable name="l.dueDate">Data de vencimento</xsl:variable>
  <xsl:variable name="l.orderReference">Referência da encomenda</xsl:variable>
  <xsl:variable name="l.currency">Moeda</xsl:variable>
  <xsl:variable name="l.taxId">N.º de IVA</xsl:variable>
  <xsl:variable name="l.companyId">N.º de registo comercial</xsl:variable>
  <xsl:variable name="l.contact">Contacto</xsl:variable>
  <xsl:variable name="l.telephone">Telefone</xsl:variable>
  <xsl:variable name="l.email">Correio eletrónico</xsl:variable>
  <xsl:variable name="l.deliveryAddress">Morada de entrega</xsl:variable>
  <xsl:variable name="l.lineNumber">N.º</xsl:variable>
  <xsl:variable name="l.item">Artigo</xsl:variable>
  <xsl:variable name="l.description">Descrição</xsl:variable>
  <xsl:variable name="l.quantity">Quantidade</xsl:variable>
  <xsl:variable name="l.unit">Unidade</xsl:variable>
  <xsl:variable name="l.price">Preço unitário</xsl:variable>
  <xsl:variable name="l.lineAmount">Valor</xsl:variable>
  <xsl:variable name="l.taxRate">IVA %</xsl:variable>
  <xsl:variable name="l.taxBreakdown">Discriminação do IVA</xsl:variable>
  <xsl:variable name="l.taxCategory">Categoria</xsl:variable>
  <xsl:variable name="l.taxableAmount">Base tributável</xsl:variable>
  <xsl:variable name="l.taxAmount">Valor do imposto</xsl:variable>
  <xsl:variable name="l.lineTotal">Total das linhas</xsl:variable>
  <xsl:variable name="l.taxExclusive">Total sem IVA</xsl:variable>
  <xsl:variable name="l.taxInclusive">Total com IVA</xsl:variable>
  <xsl:variable name="l.payable">Valor a pagar</xsl:variable>
  <xsl:variable name="l.paymentTerms">Condições de pagamento</xsl:variable>
  <xsl:variable name="l.notes">Observações</xsl:variable>
  <xsl:variable name="l.page">Página</xsl:variable>
</xsl:stylesheet>
