<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in Spanish: the shared layout with Spanish labels and number and date forms. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="."/>
  <xsl:variable name="decimalSeparator" select="','"/>
  <xsl:variable name="groupingSeparator" select="'.'"/>
  <xsl:variable name="datePattern" select="'{dd}/{mm}/{yyyy}'"/>
  <xsl:variable name="l.months">enero febrero marzo abril mayo junio julio agosto septiembre octubre noviembre diciembre</xsl:variable>

  <xsl:variable name="l.invoice">Factura</xsl:variable>
  <xsl:variable name="l.seller">Vendedor</xsl:variable>
  <xsl:variable name="l.buyer">Comprador</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Número de factura</xsl:variable>
  <xsl:variable name="l.issueDate">Fecha de expedición</xsl:variable>
  <xsl:variable name="l.taxPointDate">Fecha de devengo</xsl:variable>
  <xsl:variable name="l.dueDate">Fecha de vencimiento</xsl:variable>
  <xsl:variable name="l.orderReference">Referencia del pedido</xsl:variable>
  <xsl:variable name="l.creditNote">Nota de crédito</xsl:variable>
  <xsl:variable name="l.creditNoteNumber">N.º nota de crédito</xsl:variable>
  <xsl:variable name="l.buyerReference">Referencia del comprador</xsl:variable>
  <xsl:variable name="l.precedingInvoice">Factura de referencia</xsl:variable>
  <xsl:variable name="l.currency">Moneda</xsl:variable>
  <xsl:variable name="l.taxId">NIF-IVA</xsl:variable>
  <xsl:variable name="l.companyId">Identificación de la compañía</xsl:variable>
  <xsl:variable name="l.contact">Persona de contacto</xsl:variable>
  <xsl:variable name="l.telephone">Teléfono</xsl:variable>
  <xsl:variable name="l.email">Correo electrónico</xsl:variable>
  <xsl:variable name="l.deliveryAddress">Dirección de entrega</xsl:variable>
  <xsl:variable name="l.lineNumber">N.º</xsl:variable>
  <xsl:variable name="l.item">Artículo</xsl:variable>
  <xsl:variable name="l.description">Descripción</xsl:variable>
  <xsl:variable name="l.quantity">Cantidad</xsl:variable>
  <xsl:variable name="l.unit">Unidad</xsl:variable>
  <xsl:variable name="l.price">Precio unitario</xsl:variable>
  <xsl:variable name="l.lineAmount">Importe</xsl:variable>
  <xsl:variable name="l.taxRate">IVA %</xsl:variable>
  <xsl:variable name="l.taxBreakdown">Desglose del IVA</xsl:variable>
  <xsl:variable name="l.taxCategory">Categoría</xsl:variable>
  <xsl:variable name="l.taxableAmount">Base imponible</xsl:variable>
  <xsl:variable name="l.taxAmount">Cuota</xsl:variable>
  <xsl:variable name="l.lineTotal">Total de las líneas</xsl:variable>
  <xsl:variable name="l.taxExclusive">Total sin IVA</xsl:variable>
  <xsl:variable name="l.taxInclusive">Total con IVA</xsl:variable>
  <xsl:variable name="l.payable">Importe a pagar</xsl:variable>
  <xsl:variable name="l.paymentTerms">Condiciones de pago</xsl:variable>
  <xsl:variable name="l.notes">Observaciones</xsl:variable>
  <xsl:variable name="l.page">Página</xsl:variable>
  <xsl:variable name="l.taxRateOther">Imp. %</xsl:variable>
  <xsl:variable name="l.otherTaxBreakdown">Desglose de impuestos</xsl:variable>
  <xsl:variable name="l.salesTaxBreakdown">Impuesto sobre las ventas</xsl:variable>
  <xsl:variable name="l.taxExclusiveOther">Total sin impuestos</xsl:variable>
  <xsl:variable name="l.taxInclusiveOther">Total con impuestos</xsl:variable>
  <xsl:variable name="l.taxAmountOther">Importe del impuesto</xsl:variable>
  <xsl:variable name="l.allowance">Descuento</xsl:variable>
  <xsl:variable name="l.charge">Cargo</xsl:variable>
  <xsl:variable name="l.allowanceTotal">Total descuentos</xsl:variable>
  <xsl:variable name="l.chargeTotal">Total cargos</xsl:variable>
  <xsl:variable name="l.prepaid">Importe anticipado</xsl:variable>
  <xsl:variable name="l.rounding">Redondeo</xsl:variable>
  <xsl:variable name="l.payment">Pago</xsl:variable>
  <xsl:variable name="l.payee">Beneficiario</xsl:variable>
  <xsl:variable name="l.paymentMeans">Forma de pago</xsl:variable>
  <xsl:variable name="l.paymentReference">Referencia de pago</xsl:variable>
  <xsl:variable name="l.iban">IBAN</xsl:variable>
  <xsl:variable name="l.account">Número de cuenta</xsl:variable>
  <xsl:variable name="l.accountName">Titular de la cuenta</xsl:variable>
  <xsl:variable name="l.bic">BIC</xsl:variable>
  <xsl:variable name="l.mandate">Referencia del mandato</xsl:variable>
  <xsl:variable name="l.means10">Efectivo</xsl:variable>
  <xsl:variable name="l.means20">Cheque</xsl:variable>
  <xsl:variable name="l.means30">Transferencia</xsl:variable>
  <xsl:variable name="l.means31">Orden de pago</xsl:variable>
  <xsl:variable name="l.means42">Pago en cuenta bancaria</xsl:variable>
  <xsl:variable name="l.means48">Tarjeta bancaria</xsl:variable>
  <xsl:variable name="l.means49">Domiciliación bancaria</xsl:variable>
  <xsl:variable name="l.means57">Acuerdo permanente</xsl:variable>
  <xsl:variable name="l.means58">Transferencia SEPA</xsl:variable>
  <xsl:variable name="l.means59">Adeudo directo SEPA</xsl:variable>
  <xsl:variable name="l.per">por</xsl:variable>
</xsl:stylesheet>
