<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Italian: the shared layout with Italian labels and number and date forms. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="."/>
  <xsl:variable name="decimalSeparator" select="','"/>
  <xsl:variable name="groupingSeparator" select="'.'"/>
  <xsl:variable name="datePattern" select="'{dd}/{mm}/{yyyy}'"/>
  <xsl:variable name="l.months">gennaio febbraio marzo aprile maggio giugno luglio agosto settembre ottobre novembre dicembre</xsl:variable>

  <xsl:variable name="l.invoice">Fattura</xsl:variable>
  <xsl:variable name="l.seller">Cedente</xsl:variable>
  <xsl:variable name="l.buyer">Cessionario</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Numero fattura</xsl:variable>
  <xsl:variable name="l.issueDate">Data di emissione</xsl:variable>
  <xsl:variable name="l.taxPointDate">Data di esigibilità dell&apos;IVA</xsl:variable>
  <xsl:variable name="l.dueDate">Data di scadenza</xsl:variable>
  <xsl:variable name="l.orderReference">Riferimento ordine</xsl:variable>
  <xsl:variable name="l.creditNote">Nota di credito</xsl:variable>
  <xsl:variable name="l.creditNoteNumber">Numero nota di credito</xsl:variable>
  <xsl:variable name="l.buyerReference">Riferimento acquirente</xsl:variable>
  <xsl:variable name="l.precedingInvoice">Fattura di riferimento</xsl:variable>
  <xsl:variable name="l.currency">Valuta</xsl:variable>
  <xsl:variable name="l.taxId">Partita IVA</xsl:variable>
  <xsl:variable name="l.companyId">Numero di iscrizione</xsl:variable>
  <xsl:variable name="l.contact">Referente</xsl:variable>
  <xsl:variable name="l.telephone">Telefono</xsl:variable>
  <xsl:variable name="l.email">E-mail</xsl:variable>
  <xsl:variable name="l.deliveryAddress">Indirizzo di consegna</xsl:variable>
  <xsl:variable name="l.lineNumber">N.</xsl:variable>
  <xsl:variable name="l.item">Articolo</xsl:variable>
  <xsl:variable name="l.description">Descrizione</xsl:variable>
  <xsl:variable name="l.quantity">Quantità</xsl:variable>
  <xsl:variable name="l.unit">Unità di misura</xsl:variable>
  <xsl:variable name="l.price">Prezzo unitario</xsl:variable>
  <xsl:variable name="l.lineAmount">Importo</xsl:variable>
  <xsl:variable name="l.taxRate">IVA %</xsl:variable>
  <xsl:variable name="l.taxBreakdown">Riepilogo IVA</xsl:variable>
  <xsl:variable name="l.taxCategory">Natura</xsl:variable>
  <xsl:variable name="l.taxableAmount">Imponibile</xsl:variable>
  <xsl:variable name="l.taxAmount">Imposta</xsl:variable>
  <xsl:variable name="l.lineTotal">Totale righe</xsl:variable>
  <xsl:variable name="l.taxExclusive">Totale imponibile</xsl:variable>
  <xsl:variable name="l.taxInclusive">Totale IVA inclusa</xsl:variable>
  <xsl:variable name="l.payable">Totale da pagare</xsl:variable>
  <xsl:variable name="l.paymentTerms">Condizioni di pagamento</xsl:variable>
  <xsl:variable name="l.notes">Note</xsl:variable>
  <xsl:variable name="l.page">Pagina</xsl:variable>
  <xsl:variable name="l.taxRateOther">Aliq. %</xsl:variable>
  <xsl:variable name="l.otherTaxBreakdown">Riepilogo imposte</xsl:variable>
  <xsl:variable name="l.salesTaxBreakdown">Imposta sulle vendite</xsl:variable>
  <xsl:variable name="l.taxExclusiveOther">Totale senza imposte</xsl:variable>
  <xsl:variable name="l.taxInclusiveOther">Totale imposte incluse</xsl:variable>
  <xsl:variable name="l.taxAmountOther">Imposta</xsl:variable>
  <xsl:variable name="l.allowance">Sconto</xsl:variable>
  <xsl:variable name="l.charge">Maggiorazione</xsl:variable>
  <xsl:variable name="l.allowanceTotal">Totale sconti</xsl:variable>
  <xsl:variable name="l.chargeTotal">Totale maggiorazioni</xsl:variable>
  <xsl:variable name="l.prepaid">Acconto versato</xsl:variable>
  <xsl:variable name="l.rounding">Arrotondamento</xsl:variable>
  <xsl:variable name="l.payment">Pagamento</xsl:variable>
  <xsl:variable name="l.payee">Beneficiario</xsl:variable>
  <xsl:variable name="l.paymentMeans">Modalità di pagamento</xsl:variable>
  <xsl:variable name="l.paymentReference">Riferimento di pagamento</xsl:variable>
  <xsl:variable name="l.iban">IBAN</xsl:variable>
  <xsl:variable name="l.account">Numero di conto</xsl:variable>
  <xsl:variable name="l.accountName">Intestatario del conto</xsl:variable>
  <xsl:variable name="l.bic">BIC</xsl:variable>
  <xsl:variable name="l.mandate">Riferimento del mandato</xsl:variable>
  <xsl:variable name="l.means10">Contanti</xsl:variable>
  <xsl:variable name="l.means20">Assegno</xsl:variable>
  <xsl:variable name="l.means30">Bonifico</xsl:variable>
  <xsl:variable name="l.means31">Ordine di pagamento</xsl:variable>
  <xsl:variable name="l.means42">Pagamento su conto bancario</xsl:variable>
  <xsl:variable name="l.means48">Carta bancaria</xsl:variable>
  <xsl:variable name="l.means49">Addebito diretto</xsl:variable>
  <xsl:variable name="l.means57">Accordo permanente</xsl:variable>
  <xsl:variable name="l.means58">Bonifico SEPA</xsl:variable>
  <xsl:variable name="l.means59">Addebito diretto SEPA</xsl:variable>
  <xsl:variable name="l.per">per</xsl:variable>
</xsl:stylesheet>
