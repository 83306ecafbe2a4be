<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in German: the shared layout with German labels and number and date forms. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="."/>
  <xsl:variable name="decimalSeparator" select="','"/>
  <xsl:variable name="groupingSeparator" select="'.'"/>
  <xsl:variable name="datePattern" select="'{dd}.{mm}.{yyyy}'"/>
  <xsl:variable name="l.months">Januar Februar März April Mai Juni Juli August September Oktober November Dezember</xsl:variable>

  <xsl:variable name="l.invoice">Rechnung</xsl:variable>
  <xsl:variable name="l.seller">Verkäufer</xsl:variable>
  <xsl:variable name="l.buyer">Käufer</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Rechnungsnummer</xsl:variable>
  <xsl:variable name="l.issueDate">Rechnungsdatum</xsl:variable>
  <xsl:variable name="l.taxPointDate">Leistungsdatum</xsl:variable>
  <xsl:variable name="l.dueDate">Fälligkeitsdatum</xsl:variable>
  <xsl:variable name="l.orderReference">Bestellnummer</xsl:variable>
  <xsl:variable name="l.creditNote">Gutschrift</xsl:variable>
  <xsl:variable name="l.creditNoteNumber">Gutschriftsnummer</xsl:variable>
  <xsl:variable name="l.buyerReference">Käuferreferenz</xsl:variable>
  <xsl:variable name="l.precedingInvoice">Bezug auf Rechnung</xsl:variable>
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
  <xsl:variable name="l.taxRateOther">Steuer %</xsl:variable>
  <xsl:variable name="l.otherTaxBreakdown">Aufschlüsselung der Steuern</xsl:variable>
  <xsl:variable name="l.salesTaxBreakdown">Verkaufssteuer</xsl:variable>
  <xsl:variable name="l.taxExclusiveOther">Gesamtbetrag ohne Steuern</xsl:variable>
  <xsl:variable name="l.taxInclusiveOther">Gesamtbetrag mit Steuern</xsl:variable>
  <xsl:variable name="l.taxAmountOther">Steuerbetrag</xsl:variable>
  <xsl:variable name="l.allowance">Nachlass</xsl:variable>
  <xsl:variable name="l.charge">Zuschlag</xsl:variable>
  <xsl:variable name="l.allowanceTotal">Summe der Nachlässe</xsl:variable>
  <xsl:variable name="l.chargeTotal">Summe der Zuschläge</xsl:variable>
  <xsl:variable name="l.prepaid">Bereits gezahlt</xsl:variable>
  <xsl:variable name="l.rounding">Rundungsbetrag</xsl:variable>
  <xsl:variable name="l.payment">Zahlung</xsl:variable>
  <xsl:variable name="l.payee">Zahlungsempfänger</xsl:variable>
  <xsl:variable name="l.paymentMeans">Zahlungsart</xsl:variable>
  <xsl:variable name="l.paymentReference">Verwendungszweck</xsl:variable>
  <xsl:variable name="l.iban">IBAN</xsl:variable>
  <xsl:variable name="l.account">Kontonummer</xsl:variable>
  <xsl:variable name="l.accountName">Kontoinhaber</xsl:variable>
  <xsl:variable name="l.bic">BIC</xsl:variable>
  <xsl:variable name="l.mandate">Mandatsreferenz</xsl:variable>
  <xsl:variable name="l.means10">Barzahlung</xsl:variable>
  <xsl:variable name="l.means20">Scheck</xsl:variable>
  <xsl:variable name="l.means30">Überweisung</xsl:variable>
  <xsl:variable name="l.means31">Zahlungsauftrag</xsl:variable>
  <xsl:variable name="l.means42">Zahlung auf Bankkonto</xsl:variable>
  <xsl:variable name="l.means48">Bankkarte</xsl:variable>
  <xsl:variable name="l.means49">Lastschrift</xsl:variable>
  <xsl:variable name="l.means57">Dauerauftrag</xsl:variable>
  <xsl:variable name="l.means58">SEPA-Überweisung</xsl:variable>
  <xsl:variable name="l.means59">SEPA-Lastschrift</xsl:variable>
  <xsl:variable name="l.per">je</xsl:variable>
</xsl:stylesheet>
