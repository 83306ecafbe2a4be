<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Danish: the shared layout with Danish labels and number format. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="."/>
  <xsl:variable name="amountPattern" select="'#.##0,00'"/>

  <xsl:variable name="l.invoice">Faktura</xsl:variable>
  <xsl:variable name="l.seller">Sælger</xsl:variable>
  <xsl:variable name="l.buyer">Køber</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Fakturanummer</xsl:variable>
  <xsl:variable name="l.issueDate">Fakturadato</xsl:variable>
  <xsl:variable name="l.taxPointDate">Leveringsdato</xsl:variable>
  <xsl:variable name="l.dueDate">Forfaldsdato</xsl:variable>
  <xsl:variable name="l.orderReference">Ordrenummer</xsl:variable>
  <xsl:variable name="l.currency">Valuta</xsl:variable>
  <xsl:variable name="l.taxId">Momsnummer</xsl:variable>
  <xsl:variable name="l.companyId">CVR-nummer</xsl:variable>
  <xsl:variable name="l.contact">Kontaktperson</xsl:variable>
  <xsl:variable name="l.telephone">Telefon</xsl:variable>
  <xsl:variable name="l.email">E-mail</xsl:variable>
  <xsl:variable name="l.deliveryAddress">Leveringsadresse</xsl:variable>
  <xsl:variable name="l.lineNumber">Nr.</xsl:variable>
  <xsl:variable name="l.item">Varenummer</xsl:variable>
  <xsl:variable name="l.description">Beskrivelse</xsl:variable>
  <xsl:variable name="l.quantity">Antal</xsl:variable>
  <xsl:variable name="l.unit">Enhed</xsl:variable>
  <xsl:variable name="l.price">Enhedspris</xsl:variable>
  <xsl:variable name="l.lineAmount">Beløb</xsl:variable>
  <xsl:variable name="l.taxRate">Moms %</xsl:variable>
  <xsl:variable name="l.taxBreakdown">Momsspecifikation</xsl:variable>
  <xsl:variable name="l.taxCategory">Kategori</xsl:variable>
  <xsl:variable name="l.taxableAmount">Momsgrundlag</xsl:variable>
  <xsl:variable name="l.taxAmount">Momsbeløb</xsl:variable>
  <xsl:variable name="l.lineTotal">Varelinjer i alt</xsl:variable>
  <xsl:variable name="l.taxExclusive">I alt ekskl. moms</xsl:variable>
  <xsl:variable name="l.taxInclusive">I alt inkl. moms</xsl:variable>
  <xsl:variable name="l.payable">Til betaling</xsl:variable>
  <xsl:variable name="l.paymentTerms">Betalingsvilkår</xsl:variable>
  <xsl:variable name="l.notes">Bemærkninger</xsl:variable>
  <xsl:variable name="l.page">Side</xsl:variable>
</xsl:stylesheet>
