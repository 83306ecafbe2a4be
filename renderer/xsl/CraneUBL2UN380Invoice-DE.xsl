<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in German: the shared layout with German labels and number format. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="."/>
  <xsl:variable name="amountPattern" select="'#.##0,00'"/>

  <xsl:variable name="l.invoice">Rechnung</xsl:variable>
  <xsl:variable name="l.seller">Verkäufer</xsl:variable>
  <xsl:variable name="l.buyer">Käufer</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Rechnungsnummer</xsl:variable>
  <xsl:variable name="l.issueDate">Rechnungsdatum</xsl:variable>
  <xsl:variable name="l.taxPointDate">Leistungsdatum</xsl:variable>
  <xsl:variable name="l.dueDate">Fälligkeitsdatum</xsl:variable>
  <xsl:variable name="l.orderReference">Bestellnummer</xsl:variable>
  <xsl:variable name="l.currency">Währung</xsl:variable>
  <xsl:variable name="l.taxId">USt-IdNr.</xsl:variable>
  <xsl:variable name="l.companyId">Handelsregisternummer</xsl:variable>
  <xsl:variable name="l.contact">Ansprechpartner</xsl:variable>
  <xsl:variable name="l.telephone">Telefon</xsl:variable>
  <xsl:variable name="l.email">E-Mail</xsl:variable>
  <xsl:variable name="l.deliveryAddress">Lieferanschrift</xsl:variable>
  <xsl:variable name="l.lineNumber">Pos.</xsl:variable>
  <xsl:variable name="l.item">Artikel</xsl:variable>
  <xsl:variable name="l.description">Beschreibung</xsl:variable>
  <xsl:variable name="l.quantity">Menge</xsl:variable>
  <xsl:variable name="l.unit">Einheit</xsl:variable>
  <xsl:variable name="l.price">Einzelpreis</xsl:variable>
  <xsl:variable name="l.lineAmount">Betrag</xsl:variable>
  <xsl:variable name="l.taxRate">USt. %</xsl:variable>
  <xsl:variable name="l.taxBreakdown">Aufschlüsselung der Umsatzsteuer</xsl:variable>
  <xsl:variable name="l.taxCategory">Kategorie</xsl:variable>
  <xsl:variable name="l.taxableAmount">Bemessungsgrundlage</xsl:variable>
  <xsl:variable name="l.taxAmount">Steuerbetrag</xsl:variable>
  <xsl:variable name="l.lineTotal">Summe der Positionen</xsl:variable>
  <xsl:variable name="l.taxExclusive">Gesamtbetrag ohne USt.</xsl:variable>
  <xsl:variable name="l.taxInclusive">Gesamtbetrag mit USt.</xsl:variable>
  <xsl:variable name="l.payable">Zahlbetrag</xsl:variable>
  <xsl:variable name="l.paymentTerms">Zahlungsbedingungen</xsl:variable>
  <xsl:variable name="l.notes">Bemerkungen</xsl:variable>
  <xsl:variable name="l.page">Seite</xsl:variable>
</xsl:stylesheet>
