<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Icelandic: the shared layout with Icelandic labels and number and date forms. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="."/>
  <xsl:variable name="decimalSeparator" select="','"/>
  <xsl:variable name="groupingSeparator" select="'.'"/>
  <xsl:variable name="datePattern" select="'{d}.{m}.{yyyy}'"/>
  <xsl:variable name="l.months">janúar febrúar mars apríl maí júní júlí ágúst september október nóvember desember</xsl:variable>

  <xsl:variable name="l.invoice">Reikningur</xsl:variable>
  <xsl:variable name="l.seller">Seljandi</xsl:variable>
  <xsl:variable name="l.buyer">Kaupandi</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Reikningsnúmer</xsl:variable>
  <xsl:variable name="l.issueDate">Útgáfudagur</xsl:variable>
  <xsl:variable name="l.taxPointDate">Afhendingardagur</xsl:variable>
  <xsl:variable name="l.dueDate">Gjalddagi</xsl:variable>
  <xsl:variable name="l.orderReference">Pöntunarnúmer</xsl:variable>
  <xsl:variable name="l.creditNote">Kreditreikningur</xsl:variable>
  <xsl:variable name="l.creditNoteNumber">Númer kreditreiknings</xsl:variable>
  <xsl:variable name="l.buyerReference">Tilvísun kaupanda</xsl:variable>
  <xsl:variable name="l.precedingInvoice">Varðar reikning</xsl:variable>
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
  <xsl:variable name="l.taxRateOther">Sk. %</xsl:variable>
  <xsl:variable name="l.otherTaxBreakdown">Sundurliðun skatta</xsl:variable>
  <xsl:variable name="l.salesTaxBreakdown">Söluskattur</xsl:variable>
  <xsl:variable name="l.taxExclusiveOther">Samtals án skatta</xsl:variable>
  <xsl:variable name="l.taxInclusiveOther">Samtals með sköttum</xsl:variable>
  <xsl:variable name="l.taxAmountOther">Skattupphæð</xsl:variable>
  <xsl:variable name="l.allowance">Afsláttur</xsl:variable>
  <xsl:variable name="l.charge">Gjald</xsl:variable>
  <xsl:variable name="l.allowanceTotal">Afslættir samtals</xsl:variable>
  <xsl:variable name="l.chargeTotal">Gjöld samtals</xsl:variable>
  <xsl:variable name="l.prepaid">Fyrirframgreitt</xsl:variable>
  <xsl:variable name="l.rounding">Sléttun</xsl:variable>
  <xsl:variable name="l.payment">Greiðsla</xsl:variable>
  <xsl:variable name="l.payee">Viðtakandi greiðslu</xsl:variable>
  <xsl:variable name="l.paymentMeans">Greiðslumáti</xsl:variable>
  <xsl:variable name="l.paymentReference">Tilvísun greiðslu</xsl:variable>
  <xsl:variable name="l.iban">IBAN</xsl:variable>
  <xsl:variable name="l.account">Reikningsnúmer</xsl:variable>
  <xsl:variable name="l.accountName">Eigandi reiknings</xsl:variable>
  <xsl:variable name="l.bic">BIC</xsl:variable>
  <xsl:variable name="l.mandate">Tilvísun heimildar</xsl:variable>
  <xsl:variable name="l.means10">Reiðufé</xsl:variable>
  <xsl:variable name="l.means20">Ávísun</xsl:variable>
  <xsl:variable name="l.means30">Millifærsla</xsl:variable>
  <xsl:variable name="l.means31">Greiðslufyrirmæli</xsl:variable>
  <xsl:variable name="l.means42">Greiðsla inn á bankareikning</xsl:variable>
  <xsl:variable name="l.means48">Greiðslukort</xsl:variable>
  <xsl:variable name="l.means49">Beingreiðsla</xsl:variable>
  <xsl:variable name="l.means57">Fastur samningur</xsl:variable>
  <xsl:variable name="l.means58">SEPA-millifærsla</xsl:variable>
  <xsl:variable name="l.means59">SEPA-beingreiðsla</xsl:variable>
  <xsl:variable name="l.per">á</xsl:variable>
</xsl:stylesheet>
