<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in French: the shared layout with French labels and number format. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="&#160;"/>
  <xsl:variable name="amountPattern" select="'#&#160;##0,00'"/>

  <xsl:variable name="l.invoice">Facture</xsl:variable>
  <xsl:variable name="l.seller">Vendeur</xsl:variable>
  <xsl:variable name="l.buyer">Acheteur</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Numéro de facture</xsl:variable>
  <xsl:variable name="l.issueDate">Date d&apos;émission</xsl:variable>
  <xsl:variable name="l.taxPointDate">Date d&apos;exigibilité de la TVA</xsl:variable>
  <xsl:variable name="l.dueDate">Date d&apos;échéance</xsl:variable>
  <xsl:variable name="l.orderReference">Référence de commande</xsl:variable>
  <xsl:variable name="l.currency">Devise</xsl:variable>
  <xsl:variable name="l.taxId">Numéro de TVA</xsl:variable>
  <xsl:variable name="l.companyId">Numéro d&apos;immatriculation</xsl:variable>
  <xsl:variable name="l.contact">Contact</xsl:variable>
  <xsl:variable name="l.telephone">Téléphone</xsl:variable>
  <xsl:variable name="l.email">Courriel</xsl:variable>
  <xsl:variable name="l.deliveryAddress">Adresse de livraison</xsl:variable>
  <xsl:variable name="l.lineNumber">N°</xsl:variable>
  <xsl:variable name="l.item">Article</xsl:variable>
  <xsl:variable name="l.description">Description</xsl:variable>
  <xsl:variable name="l.quantity">Quantité</xsl:variable>
  <xsl:variable name="l.unit">Unité</xsl:variable>
  <xsl:variable name="l.price">Prix unitaire</xsl:variable>
  <xsl:variable name="l.lineAmount">Montant</xsl:variable>
  <xsl:variable name="l.taxRate">TVA %</xsl:variable>
  <xsl:variable name="l.taxBreakdown">Récapitulatif de la TVA</xsl:variable>
  <xsl:variable name="l.taxCategory">Catégorie</xsl:variable>
  <xsl:variable name="l.taxableAmount">Base imposable</xsl:variable>
  <xsl:variable name="l.taxAmount">Montant de la TVA</xsl:variable>
  <xsl:variable name="l.lineTotal">Total des lignes</xsl:variable>
  <xsl:variable name="l.taxExclusive">Total hors TVA</xsl:variable>
  <xsl:variable name="l.taxInclusive">Total TVA comprise</xsl:variable>
  <xsl:variable name="l.payable">Net à payer</xsl:variable>
  <xsl:variable name="l.paymentTerms">Conditions de paiement</xsl:variable>
  <xsl:variable name="l.notes">Remarques</xsl:variable>
  <xsl:variable name="l.page">Page</xsl:variable>
</xsl:stylesheet>
