<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Czech: the shared layout with Czech labels and number format. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="&#160;"/>
  <xsl:variable name="amountPattern" select="'#&#160;##0,00'"/>

  <xsl:variable name="l.invoice">Faktura</xsl:variable>
  <xsl:variable name="l.seller">Dodavatel</xsl:variable>
  <xsl:variable name="l.buyer">Odběratel</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Číslo faktury</xsl:variable>
  <xsl:variable name="l.issueDate">Datum vystavení</xsl:variable>
  <xsl:variable name="l.taxPointDate">Datum zdanitelného plnění</xsl:variable>
  <xsl:variable name="l.dueDate">Datum splatnosti</xsl:variable>
  <xsl:variable name="l.orderReference">Číslo objednávky</xsl:variable>
  <xsl:variable name="l.currency">Měna</xsl:variable>
  <xsl:variable name="l.taxId">DIČ</xsl:variable>
  <xsl:variable name="l.companyId">IČO</xsl:variable>
  <xsl:variable name="l.contact">Kontaktní osoba</xsl:variable>
  <xsl:variable name="l.telephone">Telefon</xsl:variable>
  <xsl:variable name="l.email">E-mail</xsl:variable>
  <xsl:variable name="l.deliveryAddress">Dodací adresa</xsl:variable>
  <xsl:variable name="l.lineNumber">Poř. č.</xsl:variable>
  <xsl:variable name="l.item">Položka</xsl:variable>
  <xsl:variable name="l.description">Popis</xsl:variable>
  <xsl:variable name="l.quantity">Množství</xsl:variable>
  <xsl:variable name="l.unit">Jednotka</xsl:variable>
  <xsl:variable name="l.price">Jednotková cena</xsl:variable>
  <xsl:variable name="l.lineAmount">Částka</xsl:variable>
  <xsl:variable name="l.taxRate">Sazba DPH %</xsl:variable>
  <xsl:variable name="l.taxBreakdown">Rekapitulace DPH</xsl:variable>
  <xsl:variable name="l.taxCategory">Kategorie</xsl:variable>
  <xsl:variable name="l.taxableAmount">Základ daně</xsl:variable>
  <xsl:variable name="l.taxAmount">Výše daně</xsl:variable>
  <xsl:variable name="l.lineTotal">Součet řádků</xsl:variable>
  <xsl:variable name="l.taxExclusive">Celkem bez DPH</xsl:variable>
  <xsl:variable name="l.taxInclusive">Celkem s DPH</xsl:variable>
  <xsl:variable name="l.payable">K úhradě</xsl:variable>
  <xsl:variable name="l.paymentTerms">Platební podmínky</xsl:variable>
  <xsl:variable name="l.notes">Poznámky</xsl:variable>
  <xsl:variable name="l.page">Strana</xsl:variable>
</xsl:stylesheet>
