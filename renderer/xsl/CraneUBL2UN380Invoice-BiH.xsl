<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Bosnian: the shared layout with Bosnian labels and number format. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="."/>
  <xsl:variable name="amountPattern" select="'#.##0,00'"/>

  <xsl:variable name="l.invoice">Faktura</xsl:variable>
  <xsl:variable name="l.seller">Prodavač</xsl:variable>
  <xsl:variable name="l.buyer">Kupac</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Broj fakture</xsl:variable>
  <xsl:variable name="l.issueDate">Datum izdavanja</xsl:variable>
  <xsl:variable name="l.taxPointDate">Datum prometa</xsl:variable>
  <xsl:variable name="l.dueDate">Datum dospijeća</xsl:variable>
  <xsl:variable name="l.orderReference">Broj narudžbe</xsl:variable>
  <xsl:variable name="l.currency">Valuta</xsl:variable>
  <xsl:variable name="l.taxId">PDV broj</xsl:variable>
  <xsl:variable name="l.companyId">ID broj</xsl:variable>
  <xsl:variable name="l.contact">Kontakt osoba</xsl:variable>
  <xsl:variable name="l.telephone">Telefon</xsl:variable>
  <xsl:variable name="l.email">E-pošta</xsl:variable>
  <xsl:variable name="l.deliveryAddress">Adresa isporuke</xsl:variable>
  <xsl:variable name="l.lineNumber">R. br.</xsl:variable>
  <xsl:variable name="l.item">Artikal</xsl:variable>
  <xsl:variable name="l.description">Opis</xsl:variable>
  <xsl:variable name="l.quantity">Količina</xsl:variable>
  <xsl:variable name="l.unit">Jed. mjere</xsl:variable>
  <xsl:variable name="l.price">Jedinična cijena</xsl:variable>
  <xsl:variable name="l.lineAmount">Iznos</xsl:variable>
  <xsl:variable name="l.taxRate">PDV %</xsl:variable>
  <xsl:variable name="l.taxBreakdown">Rekapitulacija PDV-a</xsl:variable>
  <xsl:variable name="l.taxCategory">Kategorija</xsl:variable>
  <xsl:variable name="l.taxableAmount">Osnovica</xsl:variable>
  <xsl:variable name="l.taxAmount">Iznos PDV-a</xsl:variable>
  <xsl:variable name="l.lineTotal">Međuzbir stavki</xsl:variable>
  <xsl:variable name="l.taxExclusive">Ukupno bez PDV-a</xsl:variable>
  <xsl:variable name="l.taxInclusive">Ukupno sa PDV-om</xsl:variable>
  <xsl:variable name="l.payable">Za plaćanje</xsl:variable>
  <xsl:variable name="l.paymentTerms">Uslovi plaćanja</xsl:variable>
  <xsl:variable name="l.notes">Napomene</xsl:variable>
  <xsl:variable name="l.page">Stranica</xsl:variable>
</xsl:stylesheet>
