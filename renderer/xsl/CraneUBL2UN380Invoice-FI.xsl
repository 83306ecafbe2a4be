<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Finnish: the shared layout with Finnish labels and number and date forms. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="&#160;"/>
  <xsl:variable name="decimalSeparator" select="','"/>
  <xsl:variable name="groupingSeparator" select="'&#160;'"/>
  <xsl:variable name="datePattern" select="'{d}.{m}.{yyyy}'"/>
  <xsl:variable name="l.months">tammikuu helmikuu maaliskuu huhtikuu toukokuu kesäkuu heinäkuu elokuu syyskuu lokakuu marraskuu joulukuu</xsl:variable>

  <xsl:variable name="l.invoice">Lasku</xsl:variable>
  <xsl:variable name="l.seller">Myyjä</xsl:variable>
  <xsl:variable name="l.buyer">Ostaja</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Laskun numero</xsl:variable>
  <xsl:variable name="l.issueDate">Laskun päivämäärä</xsl:variable>
  <xsl:variable name="l.taxPointDate">Toimituspäivä</xsl:variable>
  <xsl:variable name="l.dueDate">Eräpäivä</xsl:variable>
  <xsl:variable name="l.orderReference">Tilausviite</xsl:variable>
  <xsl:variable name="l.creditNote">Hyvityslasku</xsl:variable>
  <xsl:variable name="l.creditNoteNumber">Hyvityslaskun numero</xsl:variable>
  <xsl:variable name="l.buyerReference">Ostajan viite</xsl:variable>
  <xsl:variable name="l.precedingInvoice">Hyvitettävä lasku</xsl:variable>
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
  <xsl:variable name="l.taxRateOther">Vero %</xsl:variable>
  <xsl:variable name="l.otherTaxBreakdown">Verojen erittely</xsl:variable>
  <xsl:variable name="l.salesTaxBreakdown">Myyntivero</xsl:variable>
  <xsl:variable name="l.taxExclusiveOther">Yhteensä ilman veroja</xsl:variable>
  <xsl:variable name="l.taxInclusiveOther">Yhteensä sis. verot</xsl:variable>
  <xsl:variable name="l.taxAmountOther">Veron määrä</xsl:variable>
  <xsl:variable name="l.allowance">Alennus</xsl:variable>
  <xsl:variable name="l.charge">Lisämaksu</xsl:variable>
  <xsl:variable name="l.allowanceTotal">Alennukset yhteensä</xsl:variable>
  <xsl:variable name="l.chargeTotal">Lisämaksut yhteensä</xsl:variable>
  <xsl:variable name="l.prepaid">Maksettu ennakkoon</xsl:variable>
  <xsl:variable name="l.rounding">Pyöristys</xsl:variable>
  <xsl:variable name="l.payment">Maksu</xsl:variable>
  <xsl:variable name="l.payee">Maksun saaja</xsl:variable>
  <xsl:variable name="l.paymentMeans">Maksutapa</xsl:variable>
  <xsl:variable name="l.paymentReference">Viitenumero</xsl:variable>
  <xsl:variable name="l.iban">IBAN</xsl:variable>
  <xsl:variable name="l.account">Tilinumero</xsl:variable>
  <xsl:variable name="l.accountName">Tilin haltija</xsl:variable>
  <xsl:variable name="l.bic">BIC</xsl:variable>
  <xsl:variable name="l.mandate">Valtuutuksen viite</xsl:variable>
  <xsl:variable name="l.means10">Käteinen</xsl:variable>
  <xsl:variable name="l.means20">Sekki</xsl:variable>
  <xsl:variable name="l.means30">Tilisiirto</xsl:variable>
  <xsl:variable name="l.means31">Maksumääräys</xsl:variable>
  <xsl:variable name="l.means42">Maksu pankkitilille</xsl:variable>
  <xsl:variable name="l.means48">Pankkikortti</xsl:variable>
  <xsl:variable name="l.means49">Suoraveloitus</xsl:variable>
  <xsl:variable name="l.means57">Pysyvä sopimus</xsl:variable>
  <xsl:variable name="l.means58">SEPA-tilisiirto</xsl:variable>
  <xsl:variable name="l.means59">SEPA-suoraveloitus</xsl:variable>
  <xsl:variable name="l.per">per</xsl:variable>
</xsl:stylesheet>
