<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Slovak: the shared layout with Slovak labels and number and date forms. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="&#160;"/>
  <xsl:variable name="decimalSeparator" select="','"/>
  <xsl:variable name="groupingSeparator" select="'&#160;'"/>
  <xsl:variable name="datePattern" select="'{d}. {m}. {yyyy}'"/>
  <xsl:variable name="l.months">januára februára marca apríla mája júna júla augusta septembra októbra novembra decembra</xsl:variable>

  <xsl:variable name="l.invoice">Faktúra</xsl:variable>
  <xsl:variable name="l.seller">Dodávateľ</xsl:variable>
  <xsl:variable name="l.buyer">Odberateľ</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Číslo faktúry</xsl:variable>
  <xsl:variable name="l.issueDate">Dátum vyhotovenia</xsl:variable>
  <xsl:variable name="l.taxPointDate">Dátum dodania</xsl:variable>
  <xsl:variable name="l.dueDate">Splatnosť</xsl:variable>
  <xsl:variable name="l.orderReference">Číslo objednávky</xsl:variable>
  <xsl:variable name="l.creditNote">Dobropis</xsl:variable>
  <xsl:variable name="l.creditNoteNumber">Číslo dobropisu</xsl:variable>
  <xsl:variable name="l.buyerReference">Referencia kupujúceho</xsl:variable>
  <xsl:variable name="l.precedingInvoice">K faktúre</xsl:variable>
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
  <xsl:variable name="l.unit">MJ</xsl:variable>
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
  <xsl:variable name="l.taxRateOther">Daň %</xsl:variable>
  <xsl:variable name="l.otherTaxBreakdown">Rekapitulácia daní</xsl:variable>
  <xsl:variable name="l.salesTaxBreakdown">Daň z predaja</xsl:variable>
  <xsl:variable name="l.taxExclusiveOther">Spolu bez dane</xsl:variable>
  <xsl:variable name="l.taxInclusiveOther">Spolu s daňou</xsl:variable>
  <xsl:variable name="l.taxAmountOther">Výška dane</xsl:variable>
  <xsl:variable name="l.allowance">Zľava</xsl:variable>
  <xsl:variable name="l.charge">Príplatok</xsl:variable>
  <xsl:variable name="l.allowanceTotal">Zľavy spolu</xsl:variable>
  <xsl:variable name="l.chargeTotal">Príplatky spolu</xsl:variable>
  <xsl:variable name="l.prepaid">Uhradené zálohou</xsl:variable>
  <xsl:variable name="l.rounding">Zaokrúhlenie</xsl:variable>
  <xsl:variable name="l.payment">Platba</xsl:variable>
  <xsl:variable name="l.payee">Príjemca platby</xsl:variable>
  <xsl:variable name="l.paymentMeans">Spôsob úhrady</xsl:variable>
  <xsl:variable name="l.paymentReference">Variabilný symbol</xsl:variable>
  <xsl:variable name="l.iban">IBAN</xsl:variable>
  <xsl:variable name="l.account">Číslo účtu</xsl:variable>
  <xsl:variable name="l.accountName">Majiteľ účtu</xsl:variable>
  <xsl:variable name="l.bic">BIC</xsl:variable>
  <xsl:variable name="l.mandate">Referencia mandátu</xsl:variable>
  <xsl:variable name="l.means10">V hotovosti</xsl:variable>
  <xsl:variable name="l.means20">Šek</xsl:variable>
  <xsl:variable name="l.means30">Bankový prevod</xsl:variable>
  <xsl:variable name="l.means31">Platobný príkaz</xsl:variable>
  <xsl:variable name="l.means42">Platba na bankový účet</xsl:variable>
  <xsl:variable name="l.means48">Platobná karta</xsl:variable>
  <xsl:variable name="l.means49">Inkaso</xsl:variable>
  <xsl:variable name="l.means57">Trvalý príkaz</xsl:variable>
  <xsl:variable name="l.means58">SEPA prevod</xsl:variable>
  <xsl:variable name="l.means59">SEPA inkaso</xsl:variable>
  <xsl:variable name="l.per">za</xsl:variable>
</xsl:stylesheet>
