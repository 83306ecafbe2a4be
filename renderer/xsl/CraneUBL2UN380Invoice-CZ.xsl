<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Czech: the shared layout with Czech labels and number and date forms. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="&#160;"/>
  <xsl:variable name="decimalSeparator" select="','"/>
  <xsl:variable name="groupingSeparator" select="'&#160;'"/>
  <xsl:variable name="datePattern" select="'{d}. {m}. {yyyy}'"/>
  <xsl:variable name="l.months">ledna února března dubna května června července srpna září října listopadu prosince</xsl:variable>

  <xsl:variable name="l.invoice">Faktura</xsl:variable>
  <xsl:variable name="l.seller">Dodavatel</xsl:variable>
  <xsl:variable name="l.buyer">Odběratel</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Číslo faktury</xsl:variable>
  <xsl:variable name="l.issueDate">Datum vystavení</xsl:variable>
  <xsl:variable name="l.taxPointDate">Datum zdanitelného plnění</xsl:variable>
  <xsl:variable name="l.dueDate">Datum splatnosti</xsl:variable>
  <xsl:variable name="l.orderReference">Číslo objednávky</xsl:variable>
  <xsl:variable name="l.creditNote">Dobropis</xsl:variable>
  <xsl:variable name="l.creditNoteNumber">Číslo dobropisu</xsl:variable>
  <xsl:variable name="l.buyerReference">Reference kupujícího</xsl:variable>
  <xsl:variable name="l.precedingInvoice">K faktuře</xsl:variable>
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
  <xsl:variable name="l.unit">MJ</xsl:variable>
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
  <xsl:variable name="l.taxRateOther">Daň %</xsl:variable>
  <xsl:variable name="l.otherTaxBreakdown">Rekapitulace daní</xsl:variable>
  <xsl:variable name="l.salesTaxBreakdown">Daň z prodeje</xsl:variable>
  <xsl:variable name="l.taxExclusiveOther">Celkem bez daně</xsl:variable>
  <xsl:variable name="l.taxInclusiveOther">Celkem s daní</xsl:variable>
  <xsl:variable name="l.taxAmountOther">Výše daně</xsl:variable>
  <xsl:variable name="l.allowance">Sleva</xsl:variable>
  <xsl:variable name="l.charge">Příplatek</xsl:variable>
  <xsl:variable name="l.allowanceTotal">Slevy celkem</xsl:variable>
  <xsl:variable name="l.chargeTotal">Příplatky celkem</xsl:variable>
  <xsl:variable name="l.prepaid">Zaplaceno zálohou</xsl:variable>
  <xsl:variable name="l.rounding">Zaokrouhlení</xsl:variable>
  <xsl:variable name="l.payment">Platba</xsl:variable>
  <xsl:variable name="l.payee">Příjemce platby</xsl:variable>
  <xsl:variable name="l.paymentMeans">Způsob platby</xsl:variable>
  <xsl:variable name="l.paymentReference">Variabilní symbol</xsl:variable>
  <xsl:variable name="l.iban">IBAN</xsl:variable>
  <xsl:variable name="l.account">Číslo účtu</xsl:variable>
  <xsl:variable name="l.accountName">Majitel účtu</xsl:variable>
  <xsl:variable name="l.bic">BIC</xsl:variable>
  <xsl:variable name="l.mandate">Reference mandátu</xsl:variable>
  <xsl:variable name="l.means10">Hotově</xsl:variable>
  <xsl:variable name="l.means20">Šek</xsl:variable>
  <xsl:variable name="l.means30">Bankovní převod</xsl:variable>
  <xsl:variable name="l.means31">Platební příkaz</xsl:variable>
  <xsl:variable name="l.means42">Platba na bankovní účet</xsl:variable>
  <xsl:variable name="l.means48">Platební karta</xsl:variable>
  <xsl:variable name="l.means49">Inkaso</xsl:variable>
  <xsl:variable name="l.means57">Trvalý příkaz</xsl:variable>
  <xsl:variable name="l.means58">SEPA převod</xsl:variable>
  <xsl:variable name="l.means59">SEPA inkaso</xsl:variable>
  <xsl:variable name="l.per">za</xsl:variable>
</xsl:stylesheet>
