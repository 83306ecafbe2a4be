<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Dutch: the shared layout with Dutch labels and number format. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="."/>
  <xsl:variable name="amountPattern" select="'#.##0,00'"/>

  <xsl:variable name="l.invoice">Factuur</xsl:variable>
  <xsl:variable name="l.seller">Verkoper</xsl:variable>
  <xsl:variable name="l.buyer">Koper</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Factuurnummer</xsl:variable>
  <xsl:variable name="l.issueDate">Factuurdatum</xsl:variable>
  <xsl:variable name="l.taxPointDate">Datum belastbaar feit</xsl:variable>
  <xsl:variable name="l.dueDate">Vervaldatum</xsl:variable>
  <xsl:variable name="l.orderReference">Ordernummer</xsl:variable>
  <xsl:variable name="l.currency">Valuta</xsl:variable>
  <xsl:variable name="l.taxId">Btw-nummer</xsl:variable>
  <xsl:variable name="l.companyId">KvK-nummer</xsl:variable>
  <xsl:variable name="l.contact">Contactpersoon</xsl:variable>
  <xsl:variable name="l.telephone">Telefoon</xsl:variable>
  <xsl:variable name="l.email">E-mail</xsl:variable>
  <xsl:variable name="l.deliveryAddress">Afleveradres</xsl:variable>
  <xsl:variable name="l.lineNumber">Nr.</xsl:variable>
  <xsl:variable name="l.item">Artikel</xsl:variable>
  <xsl:variable name="l.description">Omschrijving</xsl:variable>
  <xsl:variable name="l.quantity">Aantal</xsl:variable>
  <xsl:variable name="l.unit">Eenheid</xsl:variable>
  <xsl:variable name="l.price">Prijs per eenheid</xsl:variable>
  <xsl:variable name="l.lineAmount">Regelbedrag</xsl:variable>
  <xsl:variable name="l.taxRate">Btw %</xsl:variable>
  <xsl:variable name="l.taxBreakdown">Btw-specificatie</xsl:variable>
  <xsl:variable name="l.taxCategory">Categorie</xsl:variable>
  <xsl:variable name="l.taxableAmount">Grondslag</xsl:variable>
  <xsl:variable name="l.taxAmount">Btw-bedrag</xsl:variable>
  <xsl:variable name="l.lineTotal">Totaal regels</xsl:variable>
  <xsl:variable name="l.taxExclusive">Totaal excl. btw</xsl:variable>
  <xsl:variable name="l.taxInclusive">Totaal incl. btw</xsl:variable>
  <xsl:variable name="l.payable">Te betalen</xsl:variable>
  <xsl:variable name="l.paymentTerms">Betalingsvoorwaarden</xsl:variable>
  <xsl:variable name="l.notes">Opmerkingen</xsl:variable>
  <xsl:variable name="l.page">Pagina</xsl:variable>
</xsl:stylesheet>
