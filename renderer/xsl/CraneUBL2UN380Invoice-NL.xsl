<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Dutch: the shared layout with Dutch labels and number and date forms. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="."/>
  <xsl:variable name="decimalSeparator" select="','"/>
  <xsl:variable name="groupingSeparator" select="'.'"/>
  <xsl:variable name="datePattern" select="'{dd}-{mm}-{yyyy}'"/>
  <xsl:variable name="l.months">januari februari maart april mei juni juli augustus september oktober november december</xsl:variable>

  <xsl:variable name="l.invoice">Factuur</xsl:variable>
  <xsl:variable name="l.seller">Verkoper</xsl:variable>
  <xsl:variable name="l.buyer">Koper</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Factuurnummer</xsl:variable>
  <xsl:variable name="l.issueDate">Factuurdatum</xsl:variable>
  <xsl:variable name="l.taxPointDate">Datum belastbaar feit</xsl:variable>
  <xsl:variable name="l.dueDate">Vervaldatum</xsl:variable>
  <xsl:variable name="l.orderReference">Ordernummer</xsl:variable>
  <xsl:variable name="l.creditNote">Creditnota</xsl:variable>
  <xsl:variable name="l.creditNoteNumber">Creditnotanummer</xsl:variable>
  <xsl:variable name="l.buyerReference">Referentie koper</xsl:variable>
  <xsl:variable name="l.precedingInvoice">Betreft factuur</xsl:variable>
  <xsl:variable name="l.currency">Valuta</xsl:variable>
  <xsl:variable name="l.taxId">Btw-nummer</xsl:variable>
  <xsl:variable name="l.companyId">KvK-nummer</xsl:variable>
  <xsl:variable name="l.contact">Contactpersoon</xsl:variable>
  <xsl:variable name="l.telephone">Telefoon</xsl:variable>
  <xsl:variable name="l.email">E-mail</xsl:variable>
  <xsl:variable name="l.deliveryAddress">Afleveradres</xsl:variable>
  <xsl:variable name="l.lineNumber">Nr.</xsl:variable>
  <xsl:variable name="l.item">Artikel</xsl:variable>
  <xsl:variable name="l.description">Omschrijving</xsl:variable>
  <xsl:variable name="l.quantity">Aantal</xsl:variable>
  <xsl:variable name="l.unit">Eenheid</xsl:variable>
  <xsl:variable name="l.price">Prijs per eenheid</xsl:variable>
  <xsl:variable name="l.lineAmount">Regelbedrag</xsl:variable>
  <xsl:variable name="l.taxRate">Btw %</xsl:variable>
  <xsl:variable name="l.taxBreakdown">Btw-specificatie</xsl:variable>
  <xsl:variable name="l.taxCategory">Categorie</xsl:variable>
  <xsl:variable name="l.taxableAmount">Grondslag</xsl:variable>
  <xsl:variable name="l.taxAmount">Btw-bedrag</xsl:variable>
  <xsl:variable name="l.lineTotal">Totaal regels</xsl:variable>
  <xsl:variable name="l.taxExclusive">Totaal excl. btw</xsl:variable>
  <xsl:variable name="l.taxInclusive">Totaal incl. btw</xsl:variable>
  <xsl:variable name="l.payable">Te betalen</xsl:variable>
  <xsl:variable name="l.paymentTerms">Betalingsvoorwaarden</xsl:variable>
  <xsl:variable name="l.notes">Opmerkingen</xsl:variable>
  <xsl:variable name="l.page">Pagina</xsl:variable>
  <xsl:variable name="l.taxRateOther">Bel. %</xsl:variable>
  <xsl:variable name="l.otherTaxBreakdown">Specificatie van belastingen</xsl:variable>
  <xsl:variable name="l.salesTaxBreakdown">Verkoopbelasting</xsl:variable>
  <xsl:variable name="l.taxExclusiveOther">Totaal excl. belasting</xsl:variable>
  <xsl:variable name="l.taxInclusiveOther">Totaal incl. belasting</xsl:variable>
  <xsl:variable name="l.taxAmountOther">Belastingbedrag</xsl:variable>
  <xsl:variable name="l.allowance">Korting</xsl:variable>
  <xsl:variable name="l.charge">Toeslag</xsl:variable>
  <xsl:variable name="l.allowanceTotal">Totaal kortingen</xsl:variable>
  <xsl:variable name="l.chargeTotal">Totaal toeslagen</xsl:variable>
  <xsl:variable name="l.prepaid">Reeds betaald</xsl:variable>
  <xsl:variable name="l.rounding">Afronding</xsl:variable>
  <xsl:variable name="l.payment">Betaling</xsl:variable>
  <xsl:variable name="l.payee">Begunstigde</xsl:variable>
  <xsl:variable name="l.paymentMeans">Betaalwijze</xsl:variable>
  <xsl:variable name="l.paymentReference">Betalingskenmerk</xsl:variable>
  <xsl:variable name="l.iban">IBAN</xsl:variable>
  <xsl:variable name="l.account">Rekeningnummer</xsl:variable>
  <xsl:variable name="l.accountName">Rekeninghouder</xsl:variable>
  <xsl:variable name="l.bic">BIC</xsl:variable>
  <xsl:variable name="l.mandate">Machtigingskenmerk</xsl:variable>
  <xsl:variable name="l.means10">Contant</xsl:variable>
  <xsl:variable name="l.means20">Cheque</xsl:variable>
  <xsl:variable name="l.means30">Overboeking</xsl:variable>
  <xsl:variable name="l.means31">Betaalopdracht</xsl:variable>
  <xsl:variable name="l.means42">Betaling op bankrekening</xsl:variable>
  <xsl:variable name="l.means48">Bankpas</xsl:variable>
  <xsl:variable name="l.means49">Automatische incasso</xsl:variable>
  <xsl:variable name="l.means57">Doorlopende opdracht</xsl:variable>
  <xsl:variable name="l.means58">SEPA-overboeking</xsl:variable>
  <xsl:variable name="l.means59">SEPA-incasso</xsl:variable>
  <xsl:variable name="l.per">per</xsl:variable>
</xsl:stylesheet>
