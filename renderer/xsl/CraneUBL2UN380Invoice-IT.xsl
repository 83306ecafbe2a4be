<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Italian: the shared layout with Italian labels and number format. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="."/>
  <xsl:variable name="amountPattern" select="'#.##0,00'"/>

  <xsl:variable name="l.invoice">Fattura</xsl:variable>
  <xsl:variable name="l.seller">Cedente</xsl:variable>
  <xsl:variable name="l.buyer">Cessionario</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Numero fattura</xsl:variable>
  <xsl:variable name="l.issueDate">Data di emissione</xsl:variable>
  <xsl:variable name="l.taxPointDate">Data di esigibilità dell&apos;IVA</xsl:variable>
  <xsl:variable name="l.dueDate">Data di scadenza</xsl:variable>
  <xsl:variable name="l.orderReference">Riferimento ordine</xsl:variable>
  <xsl:variable name="l.currency">Valuta</xsl:variable>
  <xsl:variable name="l.taxId">Partita IVA</xsl:variable>
  <xsl:variable name="l.companyId">Numero di iscrizione</xsl:variable>
  <xsl:variable name="l.contact">Referente</xsl:variable>
  <xsl:variable name="l.telephone">Telefono</xsl:variable>
  <xsl:variable name="l.email">E-mail</xsl:variable>
  <xsl:variable name="l.deliveryAddress">Indirizzo di consegna</xsl:variable>
  <xsl:variable name="l.lineNumber">N.</xsl:variable>
  <xsl:variable name="l.item">Articolo</xsl:variable>
  <xsl:variable name="l.description">Descrizione</xsl:variable>
  <xsl:variable name="l.quantity">Quantità</xsl:variable>
  <xsl:variable name="l.unit">Unità di misura</xsl:variable>
  <xsl:variable name="l.price">Prezzo unitario</xsl:variable>
  <xsl:variable name="l.lineAmount">Importo</xsl:variable>
  <xsl:variable name="l.taxRate">IVA %</xsl:variable>
  <xsl:variable name="l.taxBreakdown">Riepilogo IVA</xsl:variable>
  <xsl:variable name="l.taxCategory">Natura</xsl:variable>
  <xsl:variable name="l.taxableAmount">Imponibile</xsl:variable>
  <xsl:variable name="l.taxAmount">Imposta</xsl:variable>
  <xsl:variable name="l.lineTotal">Totale righe</xsl:variable>
  <xsl:variable name="l.taxExclusive">Totale imponibile</xsl:variable>
  <xsl:variable name="l.taxInclusive">Totale IVA inclusa</xsl:variable>
  <xsl:variable name="l.payable">Totale da pagare</xsl:variable>
  <xsl:variable name="l.paymentTerms">Condizioni di pagamento</xsl:variable>
  <xsl:variable name="l.notes">Note</xsl:variable>
  <xsl:variable name="l.page">Pagina</xsl:variable>
</xsl:stylesheet>
