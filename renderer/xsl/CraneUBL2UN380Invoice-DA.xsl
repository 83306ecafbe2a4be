<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Danish: the shared layout with Danish labels and number and date forms. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="."/>
  <xsl:variable name="decimalSeparator" select="','"/>
  <xsl:variable name="groupingSeparator" select="'.'"/>
  <xsl:variable name="datePattern" select="'{dd}.{mm}.{yyyy}'"/>
  <xsl:variable name="l.months">januar februar marts april maj juni juli august september oktober november december</xsl:variable>

  <xsl:variable name="l.invoice">Faktura</xsl:variable>
  <xsl:variable name="l.seller">Sælger</xsl:variable>
  <xsl:variable name="l.buyer">Køber</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Fakturanummer</xsl:variable>
  <xsl:variable name="l.issueDate">Fakturadato</xsl:variable>
  <xsl:variable name="l.taxPointDate">Leveringsdato</xsl:variable>
  <xsl:variable name="l.dueDate">Forfaldsdato</xsl:variable>
  <xsl:variable name="l.orderReference">Ordrenummer</xsl:variable>
  <xsl:variable name="l.creditNote">Kreditnota</xsl:variable>
  <xsl:variable name="l.creditNoteNumber">Kreditnotanummer</xsl:variable>
  <xsl:variable name="l.buyerReference">Købers reference</xsl:variable>
  <xsl:variable name="l.precedingInvoice">Vedrører faktura</xsl:variable>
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
  <xsl:variable name="l.taxRateOther">Skat %</xsl:variable>
  <xsl:variable name="l.otherTaxBreakdown">Skattespecifikation</xsl:variable>
  <xsl:variable name="l.salesTaxBreakdown">Salgsskat</xsl:variable>
  <xsl:variable name="l.taxExclusiveOther">I alt ekskl. skat</xsl:variable>
  <xsl:variable name="l.taxInclusiveOther">I alt inkl. skat</xsl:variable>
  <xsl:variable name="l.taxAmountOther">Skattebeløb</xsl:variable>
  <xsl:variable name="l.allowance">Rabat</xsl:variable>
  <xsl:variable name="l.charge">Gebyr</xsl:variable>
  <xsl:variable name="l.allowanceTotal">Rabatter i alt</xsl:variable>
  <xsl:variable name="l.chargeTotal">Gebyrer i alt</xsl:variable>
  <xsl:variable name="l.prepaid">Forudbetalt</xsl:variable>
  <xsl:variable name="l.rounding">Afrunding</xsl:variable>
  <xsl:variable name="l.payment">Betaling</xsl:variable>
  <xsl:variable name="l.payee">Betalingsmodtager</xsl:variable>
  <xsl:variable name="l.paymentMeans">Betalingsmåde</xsl:variable>
  <xsl:variable name="l.paymentReference">Betalingsreference</xsl:variable>
  <xsl:variable name="l.iban">IBAN</xsl:variable>
  <xsl:variable name="l.account">Kontonummer</xsl:variable>
  <xsl:variable name="l.accountName">Kontohaver</xsl:variable>
  <xsl:variable name="l.bic">BIC</xsl:variable>
  <xsl:variable name="l.mandate">Mandatreference</xsl:variable>
  <xsl:variable name="l.means10">Kontant</xsl:variable>
  <xsl:variable name="l.means20">Check</xsl:variable>
  <xsl:variable name="l.means30">Kreditoverførsel</xsl:variable>
  <xsl:variable name="l.means31">Betalingsordre</xsl:variable>
  <xsl:variable name="l.means42">Betaling til bankkonto</xsl:variable>
  <xsl:variable name="l.means48">Betalingskort</xsl:variable>
  <xsl:variable name="l.means49">Direkte debitering</xsl:variable>
  <xsl:variable name="l.means57">Fast aftale</xsl:variable>
  <xsl:variable name="l.means58">SEPA-overførsel</xsl:variable>
  <xsl:variable name="l.means59">SEPA-direkte debitering</xsl:variable>
  <xsl:variable name="l.per">pr.</xsl:variable>
</xsl:stylesheet>
