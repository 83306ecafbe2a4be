<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Norwegian: the shared layout with Norwegian labels and number and date forms. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="&#160;"/>
  <xsl:variable name="decimalSeparator" select="','"/>
  <xsl:variable name="groupingSeparator" select="'&#160;'"/>
  <xsl:variable name="datePattern" select="'{dd}.{mm}.{yyyy}'"/>
  <xsl:variable name="l.months">januar februar mars april mai juni juli august september oktober november desember</xsl:variable>

  <xsl:variable name="l.invoice">Faktura</xsl:variable>
  <xsl:variable name="l.seller">Selger</xsl:variable>
  <xsl:variable name="l.buyer">Kjøper</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Fakturanummer</xsl:variable>
  <xsl:variable name="l.issueDate">Fakturadato</xsl:variable>
  <xsl:variable name="l.taxPointDate">Leveringsdato</xsl:variable>
  <xsl:variable name="l.dueDate">Forfallsdato</xsl:variable>
  <xsl:variable name="l.orderReference">Ordrereferanse</xsl:variable>
  <xsl:variable name="l.creditNote">Kreditnota</xsl:variable>
  <xsl:variable name="l.creditNoteNumber">Kreditnotanummer</xsl:variable>
  <xsl:variable name="l.buyerReference">Kjøpers referanse</xsl:variable>
  <xsl:variable name="l.precedingInvoice">Gjelder faktura</xsl:variable>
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
  <xsl:variable name="l.taxRateOther">Skatt %</xsl:variable>
  <xsl:variable name="l.otherTaxBreakdown">Skattespesifikasjon</xsl:variable>
  <xsl:variable name="l.salesTaxBreakdown">Salgsskatt</xsl:variable>
  <xsl:variable name="l.taxExclusiveOther">Sum ekskl. skatt</xsl:variable>
  <xsl:variable name="l.taxInclusiveOther">Sum inkl. skatt</xsl:variable>
  <xsl:variable name="l.taxAmountOther">Skattebeløp</xsl:variable>
  <xsl:variable name="l.allowance">Rabatt</xsl:variable>
  <xsl:variable name="l.charge">Gebyr</xsl:variable>
  <xsl:variable name="l.allowanceTotal">Sum rabatter</xsl:variable>
  <xsl:variable name="l.chargeTotal">Sum gebyrer</xsl:variable>
  <xsl:variable name="l.prepaid">Forskuddsbetalt</xsl:variable>
  <xsl:variable name="l.rounding">Øreavrunding</xsl:variable>
  <xsl:variable name="l.payment">Betaling</xsl:variable>
  <xsl:variable name="l.payee">Betalingsmottaker</xsl:variable>
  <xsl:variable name="l.paymentMeans">Betalingsmåte</xsl:variable>
  <xsl:variable name="l.paymentReference">Betalingsreferanse</xsl:variable>
  <xsl:variable name="l.iban">IBAN</xsl:variable>
  <xsl:variable name="l.account">Kontonummer</xsl:variable>
  <xsl:variable name="l.accountName">Kontoinnehaver</xsl:variable>
  <xsl:variable name="l.bic">BIC</xsl:variable>
  <xsl:variable name="l.mandate">Mandatreferanse</xsl:variable>
  <xsl:variable name="l.means10">Kontant</xsl:variable>
  <xsl:variable name="l.means20">Sjekk</xsl:variable>
  <xsl:variable name="l.means30">Kreditoverføring</xsl:variable>
  <xsl:variable name="l.means31">Betalingsoppdrag</xsl:variable>
  <xsl:variable name="l.means42">Betaling til bankkonto</xsl:variable>
  <xsl:variable name="l.means48">Bankkort</xsl:variable>
  <xsl:variable name="l.means49">Direkte belastning</xsl:variable>
  <xsl:variable name="l.means57">Fast avtale</xsl:variable>
  <xsl:variable name="l.means58">SEPA-overføring</xsl:variable>
  <xsl:variable name="l.means59">SEPA-direktebelastning</xsl:variable>
  <xsl:variable name="l.per">per</xsl:variable>
</xsl:stylesheet>
