<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Icelandic: the shared layout with Icelandic labels and number format. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="."/>
  <xsl:variable name="amountPattern" select="'#.##0,00'"/>

  <xsl:variable name="l.invoice">Reikningur</xsl:variable>
  <xsl:variable name="l.seller">Seljandi</xsl:variable>
  <xsl:variable name="l.buyer">Kaupandi</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Reikningsnúmer</xsl:variable>
  <xsl:variable name="l.issueDate">Útgáfudagur</xsl:variable>
  <xsl:variable name="l.taxPointDate">Afhendingardagur</xsl:variable>
  <xsl:variable name="l.dueDate">Gjalddagi</xsl:variable>
  <xsl:variable name="l.orderReference">Pöntunarnúmer</xsl:variable>
  <xsl:variable name="l.currency">Gjaldmiðill</xsl:variable>
  <xsl:variable name="l.taxId">VSK-númer</xsl:variable>
  <xsl:variable name="l.companyId">Kennitala</xsl:variable>
  <xsl:variable name="l.contact">Tengiliður</xsl:variable>
  <xsl:variable name="l.telephone">Sími</xsl:variable>
  <xsl:variable name="l.email">Netfang</xsl:variable>
  <xsl:variable name="l.deliveryAddress">Afhendingarstaður</xsl:variable>
  <xsl:variable name="l.lineNumber">Nr.</xsl:variable>
  <xsl:variable name="l.item">Vara/þjónusta</xsl:variable>
  <xsl:variable name="l.description">Lýsing</xsl:variable>
  <xsl:variable name="l.quantity">Magn</xsl:variable>
  <xsl:variable name="l.unit">Eining</xsl:variable>
  <xsl:variable name="l.price">Einingarverð</xsl:variable>
  <xsl:variable name="l.lineAmount">Upphæð</xsl:variable>
  <xsl:variable name="l.taxRate">VSK %</xsl:variable>
  <xsl:variable name="l.taxBreakdown">Sundurliðun virðisaukaskatts</xsl:variable>
  <xsl:variable name="l.taxCategory">Flokkur</xsl:variable>
  <xsl:variable name="l.taxableAmount">Skattstofn</xsl:variable>
  <xsl:variable name="l.taxAmount">Skattupphæð</xsl:variable>
  <xsl:variable name="l.lineTotal">Samtals línur</xsl:variable>
  <xsl:variable name="l.taxExclusive">Samtals án VSK</xsl:variable>
  <xsl:variable name="l.taxInclusive">Samtals með VSK</xsl:variable>
  <xsl:variable name="l.payable">Til greiðslu</xsl:variable>
  <xsl:variable name="l.paymentTerms">Greiðsluskilmálar</xsl:variable>
  <xsl:variable name="l.notes">Athugasemdir</xsl:variable>
  <xsl:variable name="l.page">Síða</xsl:variable>
</xsl:stylesheet>
