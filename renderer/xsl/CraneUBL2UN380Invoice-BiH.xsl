<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Bosnian: the shared layout with Bosnian labels and number and date forms. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="."/>
  <xsl:variable name="decimalSeparator" select="','"/>
  <xsl:variable name="groupingSeparator" select="'.'"/>
  <xsl:variable name="datePattern" select="'{dd}.{mm}.{yyyy}.'"/>
  <xsl:variable name="l.months">januar februar mart april maj juni juli august septembar oktobar novembar decembar</xsl:variable>

  <xsl:variable name="l.invoice">Faktura</xsl:variable>
  <xsl:variable name="l.seller">Prodavač</xsl:variable>
  <xsl:variable name="l.buyer">Kupac</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Broj fakture</xsl:variable>
  <xsl:variable name="l.issueDate">Datum izdavanja</xsl:variable>
  <xsl:variable name="l.taxPointDate">Datum prometa</xsl:variable>
  <xsl:variable name="l.dueDate">Datum dospijeća</xsl:variable>
  <xsl:variable name="l.orderReference">Broj narudžbe</xsl:variable>
  <xsl:variable name="l.creditNote">Knjižno odobrenje</xsl:variable>
  <xsl:variable name="l.creditNoteNumber">Broj knjižnog odobrenja</xsl:variable>
  <xsl:variable name="l.buyerReference">Referenca kupca</xsl:variable>
  <xsl:variable name="l.precedingInvoice">Odnosi se na račun</xsl:variable>
  <xsl:variable name="l.currency">Valuta</xsl:variable>
  <xsl:variable name="l.taxId">PDV broj</xsl:variable>
  <xsl:variable name="l.companyId">ID broj</xsl:variable>
  <xsl:variable name="l.contact">Kontakt osoba</xsl:variable>
  <xsl:variable name="l.telephone">Telefon</xsl:variable>
  <xsl:variable name="l.email">E-pošta</xsl:variable>
  <xsl:variable name="l.deliveryAddress">Adresa isporuke</xsl:variable>
  <xsl:variable name="l.lineNumber">R. br.</xsl:variable>
  <xsl:variable name="l.item">Artikal</xsl:variable>
  <xsl:variable name="l.description">Opis</xsl:variable>
  <xsl:variable name="l.quantity">Količina</xsl:variable>
  <xsl:variable name="l.unit">Jed. mjere</xsl:variable>
  <xsl:variable name="l.price">Jedinična cijena</xsl:variable>
  <xsl:variable name="l.lineAmount">Iznos</xsl:variable>
  <xsl:variable name="l.taxRate">PDV %</xsl:variable>
  <xsl:variable name="l.taxBreakdown">Rekapitulacija PDV-a</xsl:variable>
  <xsl:variable name="l.taxCategory">Kategorija</xsl:variable>
  <xsl:variable name="l.taxableAmount">Osnovica</xsl:variable>
  <xsl:variable name="l.taxAmount">Iznos PDV-a</xsl:variable>
  <xsl:variable name="l.lineTotal">Međuzbir stavki</xsl:variable>
  <xsl:variable name="l.taxExclusive">Ukupno bez PDV-a</xsl:variable>
  <xsl:variable name="l.taxInclusive">Ukupno sa PDV-om</xsl:variable>
  <xsl:variable name="l.payable">Za plaćanje</xsl:variable>
  <xsl:variable name="l.paymentTerms">Uslovi plaćanja</xsl:variable>
  <xsl:variable name="l.notes">Napomene</xsl:variable>
  <xsl:variable name="l.page">Stranica</xsl:variable>
  <xsl:variable name="l.taxRateOther">Porez %</xsl:variable>
  <xsl:variable name="l.otherTaxBreakdown">Rekapitulacija poreza</xsl:variable>
  <xsl:variable name="l.salesTaxBreakdown">Porez na promet</xsl:variable>
  <xsl:variable name="l.taxExclusiveOther">Ukupno bez poreza</xsl:variable>
  <xsl:variable name="l.taxInclusiveOther">Ukupno s porezom</xsl:variable>
  <xsl:variable name="l.taxAmountOther">Iznos poreza</xsl:variable>
  <xsl:variable name="l.allowance">Popust</xsl:variable>
  <xsl:variable name="l.charge">Dodatni trošak</xsl:variable>
  <xsl:variable name="l.allowanceTotal">Ukupno popusti</xsl:variable>
  <xsl:variable name="l.chargeTotal">Ukupno dodatni troškovi</xsl:variable>
  <xsl:variable name="l.prepaid">Avansno plaćeno</xsl:variable>
  <xsl:variable name="l.rounding">Zaokruživanje</xsl:variable>
  <xsl:variable name="l.payment">Plaćanje</xsl:variable>
  <xsl:variable name="l.payee">Primalac plaćanja</xsl:variable>
  <xsl:variable name="l.paymentMeans">Način plaćanja</xsl:variable>
  <xsl:variable name="l.paymentReference">Poziv na broj</xsl:variable>
  <xsl:variable name="l.iban">IBAN</xsl:variable>
  <xsl:variable name="l.account">Broj računa</xsl:variable>
  <xsl:variable name="l.accountName">Vlasnik računa</xsl:variable>
  <xsl:variable name="l.bic">BIC</xsl:variable>
  <xsl:variable name="l.mandate">Referenca ovlaštenja</xsl:variable>
  <xsl:variable name="l.means10">Gotovina</xsl:variable>
  <xsl:variable name="l.means20">Ček</xsl:variable>
  <xsl:variable name="l.means30">Bankovni transfer</xsl:variable>
  <xsl:variable name="l.means31">Nalog za plaćanje</xsl:variable>
  <xsl:variable name="l.means42">Uplata na bankovni račun</xsl:variable>
  <xsl:variable name="l.means48">Bankovna kartica</xsl:variable>
  <xsl:variable name="l.means49">Direktno zaduženje</xsl:variable>
  <xsl:variable name="l.means57">Trajni nalog</xsl:variable>
  <xsl:variable name="l.means58">SEPA transfer</xsl:variable>
  <xsl:variable name="l.means59">SEPA direktno zaduženje</xsl:variable>
  <xsl:variable name="l.per">za</xsl:variable>
</xsl:stylesheet>
