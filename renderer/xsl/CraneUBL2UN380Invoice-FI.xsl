<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Finnish: the shared layout with Finnish labels and number format. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="&#160;"/>
  <xsl:variable name="amountPattern" select="'#&#160;##0,00'"/>

  <xsl:variable name="l.invoice">Lasku</xsl:variable>
  <xsl:variable name="l.seller">Myyjä</xsl:variable>
  <xsl:variable name="l.buyer">Ostaja</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Laskun numero</xsl:variable>
  <xsl:variable name="l.issueDate">Laskun päivämäärä</xsl:variable>
  <xsl:variable name="l.taxPointDate">Toimituspäivä</xsl:variable>
  <xsl:variable name="l.dueDate">Eräpäivä</xsl:variable>
  <xsl:variable name="l.orderReference">Tilausviite</xsl:variable>
  <xsl:variable name="l.currency">Valuutta</xsl:variable>
  <xsl:variable name="l.taxId">ALV-tunniste</xsl:variable>
  <xsl:variable name="l.companyId">Y-tunnus</xsl:variable>
  <xsl:variable name="l.contact">Yhteyshenkilö</xsl:variable>
  <xsl:variable name="l.telephone">Puhelin</xsl:variable>
  <xsl:variable name="l.email">Sähköposti</xsl:variable>
  <xsl:variable name="l.deliveryAddress">Toimitusosoite</xsl:variable>
  <xsl:variable name="l.lineNumber">Nro</xsl:variable>
  <xsl:variable name="l.item">Tuote</xsl:variable>
  <xsl:variable name="l.description">Kuvaus</xsl:variable>
  <xsl:variable name="l.quantity">Määrä</xsl:variable>
  <xsl:variable name="l.unit">Yksikkö</xsl:variable>
  <xsl:variable name="l.price">Yksikköhinta</xsl:variable>
  <xsl:variable name="l.lineAmount">Rivin summa</xsl:variable>
  <xsl:variable name="l.taxRate">ALV %</xsl:variable>
  <xsl:variable name="l.taxBreakdown">ALV-erittely</xsl:variable>
  <xsl:variable name="l.taxCategory">Verokanta</xsl:variable>
  <xsl:variable name="l.taxableAmount">Veron peruste</xsl:variable>
  <xsl:variable name="l.taxAmount">Veron määrä</xsl:variable>
  <xsl:variable name="l.lineTotal">Rivit yhteensä</xsl:variable>
  <xsl:variable name="l.taxExclusive">Yhteensä ilman ALV:tä</xsl:variable>
  <xsl:variable name="l.taxInclusive">Yhteensä sis. ALV</xsl:variable>
  <xsl:variable name="l.payable">Maksettava</xsl:variable>
  <xsl:variable name="l.paymentTerms">Maksuehdot</xsl:variable>
  <xsl:variable name="l.notes">Lisätiedot</xsl:variable>
  <xsl:variable name="l.page">Sivu</xsl:variable>
</xsl:stylesheet>
