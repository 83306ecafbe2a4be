<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in English: the shared layout with English labels and number and date forms. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="." grouping-separator=","/>
  <xsl:variable name="decimalSeparator" select="'.'"/>
  <xsl:variable name="groupingSeparator" select="','"/>
  <xsl:variable name="datePattern" select="'{d} {month} {yyyy}'"/>
  <xsl:variable name="l.months">January February March April May June July August September October November December</xsl:variable>

  <xsl:variable name="l.invoice">Invoice</xsl:variable>
  <xsl:variable name="l.seller">Seller</xsl:variable>
  <xsl:variable name="l.buyer">Buyer</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Invoice number</xsl:variable>
  <xsl:variable name="l.issueDate">Issue date</xsl:variable>
  <xsl:variable name="l.taxPointDate">Tax point date</xsl:variable>
  <xsl:variable name="l.dueDate">Due date</xsl:variable>
  <xsl:variable name="l.orderReference">Order reference</xsl:variable>
  <xsl:variable name="l.creditNote">Credit note</xsl:variable>
  <xsl:variable name="l.creditNoteNumber">Credit note number</xsl:variable>
  <xsl:variable name="l.buyerReference">Buyer reference</xsl:variable>
  <xsl:variable name="l.precedingInvoice">Preceding invoice</xsl:variable>
  <xsl:variable name="l.currency">Currency</xsl:variable>
  <xsl:variable name="l.taxId">VAT number</xsl:variable>
  <xsl:variable name="l.companyId">Company number</xsl:variable>
  <xsl:variable name="l.contact">Contact</xsl:variable>
  <xsl:variable name="l.telephone">Telephone</xsl:variable>
  <xsl:variable name="l.email">E-mail</xsl:variable>
  <xsl:variable name="l.deliveryAddress">Delivery address</xsl:variable>
  <xsl:variable name="l.lineNumber">No.</xsl:variable>
  <xsl:variable name="l.item">Item</xsl:variable>
  <xsl:variable name="l.description">Description</xsl:variable>
  <xsl:variable name="l.quantity">Quantity</xsl:variable>
  <xsl:variable name="l.unit">Unit</xsl:variable>
  <xsl:variable name="l.price">Unit price</xsl:variable>
  <xsl:variable name="l.lineAmount">Line amount</xsl:variable>
  <xsl:variable name="l.taxRate">VAT %</xsl:variable>
  <xsl:variable name="l.taxBreakdown">VAT breakdown</xsl:variable>
  <xsl:variable name="l.taxCategory">Category</xsl:variable>
  <xsl:variable name="l.taxableAmount">Taxable amount</xsl:variable>
  <xsl:variable name="l.taxAmount">Tax amount</xsl:variable>
  <xsl:variable name="l.lineTotal">Total of lines</xsl:variable>
  <xsl:variable name="l.taxExclusive">Total excluding VAT</xsl:variable>
  <xsl:variable name="l.taxInclusive">Total including VAT</xsl:variable>
  <xsl:variable name="l.payable">Amount payable</xsl:variable>
  <xsl:variable name="l.paymentTerms">Payment terms</xsl:variable>
  <xsl:variable name="l.notes">Notes</xsl:variable>
  <xsl:variable name="l.page">Page</xsl:variable>
  <xsl:variable name="l.taxRateOther">Tax %</xsl:variable>
  <xsl:variable name="l.otherTaxBreakdown">Tax breakdown</xsl:variable>
  <xsl:variable name="l.salesTaxBreakdown">Sales tax</xsl:variable>
  <xsl:variable name="l.taxExclusiveOther">Total excluding tax</xsl:variable>
  <xsl:variable name="l.taxInclusiveOther">Total including tax</xsl:variable>
  <xsl:variable name="l.taxAmountOther">Tax amount</xsl:variable>
  <xsl:variable name="l.allowance">Allowance</xsl:variable>
  <xsl:variable name="l.charge">Charge</xsl:variable>
  <xsl:variable name="l.allowanceTotal">Total allowances</xsl:variable>
  <xsl:variable name="l.chargeTotal">Total charges</xsl:variable>
  <xsl:variable name="l.prepaid">Paid in advance</xsl:variable>
  <xsl:variable name="l.rounding">Rounding</xsl:variable>
  <xsl:variable name="l.payment">Payment</xsl:variable>
  <xsl:variable name="l.payee">Payee</xsl:variable>
  <xsl:variable name="l.paymentMeans">Payment means</xsl:variable>
  <xsl:variable name="l.paymentReference">Payment reference</xsl:variable>
  <xsl:variable name="l.iban">IBAN</xsl:variable>
  <xsl:variable name="l.account">Account number</xsl:variable>
  <xsl:variable name="l.accountName">Account name</xsl:variable>
  <xsl:variable name="l.bic">BIC</xsl:variable>
  <xsl:variable name="l.mandate">Mandate reference</xsl:variable>
  <xsl:variable name="l.means10">Cash</xsl:variable>
  <xsl:variable name="l.means20">Cheque</xsl:variable>
  <xsl:variable name="l.means30">Credit transfer</xsl:variable>
  <xsl:variable name="l.means31">Debit transfer</xsl:variable>
  <xsl:variable name="l.means42">Payment to bank account</xsl:variable>
  <xsl:variable name="l.means48">Bank card</xsl:variable>
  <xsl:variable name="l.means49">Direct debit</xsl:variable>
  <xsl:variable name="l.means57">Standing agreement</xsl:variable>
  <xsl:variable name="l.means58">SEPA credit transfer</xsl:variable>
  <xsl:variable name="l.means59">SEPA direct debit</xsl:variable>
  <xsl:variable name="l.per">per</xsl:variable>
</xsl:stylesheet>
