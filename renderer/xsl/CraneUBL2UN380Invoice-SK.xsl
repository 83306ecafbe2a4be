<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Slovak: the shared layout with Slovak labels and number format. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="&#160;"/>
  <xsl:variable name="amountPattern" select="'#&#160;##0,00'"/>

  <xsl:variable name="l.invoice">Faktúra</xsl:variable>
  <xsl:variable name="l.seller">Dodávateľ</xsl:variable>
  <xsl:variable name="l.buyer">Odberateľ</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Číslo faktúry</xsl:variable>
  <xsl:variable name="l.issueDate">Dátum vyhotovenia</xsl:variable>
  <xsl:variable name="l.taxPointDate">Dátum dodania</xsl:variable>
  <xsl:variable name="l.dueDate">Splatnosť</xsl:variable>
  <xsl:variable name="l.orderReference">Číslo objednávky</xsl:variable>
  <xsl:variable name="l.currency">Mena</xsl:variable>
  <xsl:variable name="l.taxId">IČ DPH</xsl:variable>
  <xsl:variable name="l.companyId">IČO</xsl:variable>
  <xsl:variable name="l.contact">Kontaktná osoba</xsl:variable>
  <xsl:variable name="l.telephone">Telefón</xsl:variable>
  <xsl:variable name="l.email">E-mail</xsl:variable>
  <xsl:variable name="l.deliveryAddress">Dodacia adresa</xsl:variable>
  <xsl:variable name="l.lineNumber">P. č.</xsl:variable>
  <xsl:variable name="l.item">Položka</xsl:variable>
  <xsl:variable name="l.description">Popis</xsl:variable>
  <xsl:variable name="l.quantity">Množstvo</xsl:variable>
  <xsl:variable name="l.unit">Jednotka</xsl:variable>
  <xsl:variable name="l.price">Jednotková cena</xsl:variable>
  <xsl:variable name="l.lineAmount">Suma</xsl:variable>
  <xsl:variable name="l.taxRate">Sadzba DPH %</xsl:variable>
  <xsl:variable name="l.taxBreakdown">Rekapitulácia DPH</xsl:variable>
  <xsl:variable name="l.taxCategory">Kategória</xsl:variable>
  <xsl:variable name="l.taxableAmount">Základ dane</xsl:variable>
  <xsl:variable name="l.taxAmount">Výška dane</xsl:variable>
  <xsl:variable name="l.lineTotal">Súčet položiek</xsl:variable>
  <xsl:variable name="l.taxExclusive">Spolu bez DPH</xsl:variable>
  <xsl:variable name="l.taxInclusive">Spolu s DPH</xsl:variable>
  <xsl:variable name="l.payable">K úhrade</xsl:variable>
  <xsl:variable name="l.paymentTerms">Platobné podmienky</xsl:variable>
  <xsl:variable name="l.notes">Poznámky</xsl:variable>
  <xsl:variable name="l.page">Strana</xsl:variable>
</xsl:stylesheet>
