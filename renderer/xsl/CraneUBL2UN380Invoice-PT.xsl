<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Portuguese: the shared layout with Portuguese labels and number and date forms. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="."/>
  <xsl:variable name="decimalSeparator" select="','"/>
  <xsl:variable name="groupingSeparator" select="'.'"/>
  <xsl:variable name="datePattern" select="'{dd}/{mm}/{yyyy}'"/>
  <xsl:variable name="l.months">janeiro fevereiro março abril maio junho julho agosto setembro outubro novembro dezembro</xsl:variable>

  <xsl:variable name="l.invoice">Fatura</xsl:variable>
  <xsl:variable name="l.seller">Fornecedor</xsl:variable>
  <xsl:variable name="l.buyer">Adquirente</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Número da fatura</xsl:variable>
  <xsl:variable name="l.issueDate">Data de emissão</xsl:variable>
  <xsl:variable name="l.taxPointDate">Data de exigibilidade do IVA</xsl:variable>
  <xsl:variable name="l.dueDate">Data de vencimento</xsl:variable>
  <xsl:variable name="l.orderReference">Referência da encomenda</xsl:variable>
  <xsl:variable name="l.creditNote">Nota de crédito</xsl:variable>
  <xsl:variable name="l.creditNoteNumber">N.º da nota de crédito</xsl:variable>
  <xsl:variable name="l.buyerReference">Referência do comprador</xsl:variable>
  <xsl:variable name="l.precedingInvoice">Fatura de referência</xsl:variable>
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
  <xsl:variable name="l.quantity">Qtd.</xsl:variable>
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
  <xsl:variable name="l.taxRateOther">Imp. %</xsl:variable>
  <xsl:variable name="l.otherTaxBreakdown">Discriminação dos impostos</xsl:variable>
  <xsl:variable name="l.salesTaxBreakdown">Imposto sobre vendas</xsl:variable>
  <xsl:variable name="l.taxExclusiveOther">Total sem impostos</xsl:variable>
  <xsl:variable name="l.taxInclusiveOther">Total com impostos</xsl:variable>
  <xsl:variable name="l.taxAmountOther">Valor do imposto</xsl:variable>
  <xsl:variable name="l.allowance">Desconto</xsl:variable>
  <xsl:variable name="l.charge">Encargo</xsl:variable>
  <xsl:variable name="l.allowanceTotal">Total de descontos</xsl:variable>
  <xsl:variable name="l.chargeTotal">Total de encargos</xsl:variable>
  <xsl:variable name="l.prepaid">Valor pago antecipadamente</xsl:variable>
  <xsl:variable name="l.rounding">Arredondamento</xsl:variable>
  <xsl:variable name="l.payment">Pagamento</xsl:variable>
  <xsl:variable name="l.payee">Beneficiário</xsl:variable>
  <xsl:variable name="l.paymentMeans">Meio de pagamento</xsl:variable>
  <xsl:variable name="l.paymentReference">Referência de pagamento</xsl:variable>
  <xsl:variable name="l.iban">IBAN</xsl:variable>
  <xsl:variable name="l.account">Número de conta</xsl:variable>
  <xsl:variable name="l.accountName">Titular da conta</xsl:variable>
  <xsl:variable name="l.bic">BIC</xsl:variable>
  <xsl:variable name="l.mandate">Referência do mandato</xsl:variable>
  <xsl:variable name="l.means10">Numerário</xsl:variable>
  <xsl:variable name="l.means20">Cheque</xsl:variable>
  <xsl:variable name="l.means30">Transferência bancária</xsl:variable>
  <xsl:variable name="l.means31">Ordem de pagamento</xsl:variable>
  <xsl:variable name="l.means42">Pagamento em conta bancária</xsl:variable>
  <xsl:variable name="l.means48">Cartão bancário</xsl:variable>
  <xsl:variable name="l.means49">Débito direto</xsl:variable>
  <xsl:variable name="l.means57">Acordo permanente</xsl:variable>
  <xsl:variable name="l.means58">Transferência SEPA</xsl:variable>
  <xsl:variable name="l.means59">Débito direto SEPA</xsl:variable>
  <xsl:variable name="l.per">por</xsl:variable>
</xsl:stylesheet>
