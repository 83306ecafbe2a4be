<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Norwegian: the shared layout with Norwegian labels and number format. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="&#160;"/>
  <xsl:variable name="amountPattern" select="'#&#160;##0,00'"/>

  <xsl:variable name="l.invoice">Faktura</xsl:variable>
  <xsl:variable name="l.seller">Selger</xsl:variable>
  <xsl:variable name="l.buyer">Kjøper</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Fakturanummer</xsl:variable>
  <xsl:variable name="l.issueDate">Fakturadato</xsl:variable>
  <xsl:variable name="l.taxPointDate">Leveringsdato</xsl:variable>
  <xsl:variable name="l.dueDate">Forfallsdato</xsl:variable>
  <xsl:variable name="l.orderReference">Ordrereferanse</xsl:variable>
  <xsl:variable name="l.currency">Valuta</xsl:variable>
  <xsl:variable name="l.taxId">MVA-nummer</xsl:variable>
  <xsl:variable name="l.companyId">Organisasjonsnummer</xsl:variable>
  <xsl:variable name="l.contact">Kontaktperson</xsl:variable>
  <xsl:variable name="l.telephone">Telefon</xsl:variable>
  <xsl:variable name="l.email">E-post</xsl:variable>
  <xsl:variable name="l.deliveryAddress">Leveringsadresse</xsl:variable>
  <xsl:variable name="l.lineNumber">Nr.</xsl:variable>
  <xsl:variable name="l.item">Varenummer</xsl:variable>
  <xsl:variable name="l.description">Beskrivelse</xsl:variable>
  <xsl:variable name="l.quantity">Antall</xsl:variable>
  <xsl:variable name="l.unit">Enhet</xsl:variable>
  <xsl:variable name="l.price">Enhetspris</xsl:variable>
  <xsl:variable name="l.lineAmount">Beløp</xsl:variable>
  <xsl:variable name="l.taxRate">MVA %</xsl:variable>
  <xsl:variable name="l.taxBreakdown">MVA-spesifikasjon</xsl:variable>
  <xsl:variable name="l.taxCategory">Kategori</xsl:variable>
  <xsl:variable name="l.taxableAmount">Grunnlag</xsl:variable>
  <xsl:variable name="l.taxAmount">MVA-beløp</xsl:variable>
  <xsl:variable name="l.lineTotal">Sum linjer</xsl:variable>
  <xsl:variable name="l.taxExclusive">Sum ekskl. MVA</xsl:variable>
  <xsl:variable name="l.taxInclusive">Sum inkl. MVA</xsl:variable>
  <xsl:variable name="l.payable">Å betale</xsl:variable>
  <xsl:variable name="l.paymentTerms">Betalingsvilkår</xsl:variable>
  <xsl:variable name="l.notes">Merknader</xsl:variable>
  <xsl:variable name="l.page">Side</xsl:variable>
</xsl:stylesheet>
