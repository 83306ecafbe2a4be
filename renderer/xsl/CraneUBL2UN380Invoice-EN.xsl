<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in English: the shared layout with English labels and number format. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="." grouping-separator=","/>
  <xsl:variable name="amountPattern" select="'#,##0.00'"/>

  <xsl:variable name="l.invoice">Invoice</xsl:variable>
  <xsl:variable name="l.seller">Seller</xsl:variable>
  <xsl:variable name="l.buyer">Buyer</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Invoice number</xsl:variable>
  <xsl:variable name="l.issueDate">Issue date</xsl:variable>
  <xsl:variable name="l.taxPointDate">Tax point date</xsl:variable>
  <xsl:variable name="l.dueDate">Due date</xsl:variable>
  <xsl:variable name="l.orderReference">Order reference</xsl:variable>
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
</xsl:stylesheet>
