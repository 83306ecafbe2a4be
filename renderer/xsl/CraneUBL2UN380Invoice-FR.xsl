<?xml version="1.0" encoding="UTF-8"?>
<!-- The invoice in French: the shared layout with French labels and number and date forms. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="InvoiceLayout.xsl"/>

  <xsl:decimal-format name="amount" decimal-separator="," grouping-separator="&#160;"/>
  <xsl:variable name="decimalSeparator" select="','"/>
  <xsl:variable name="groupingSeparator" select="'&#160;'"/>
  <xsl:variable name="datePattern" select="'{dd}/{mm}/{yyyy}'"/>
  <xsl:variable name="l.months">janvier février mars avril mai juin juillet août septembre octobre novembre décembre</xsl:variable>

  <xsl:variable name="l.invoice">Facture</xsl:variable>
  <xsl:variable name="l.seller">Vendeur</xsl:variable>
  <xsl:variable name="l.buyer">Acheteur</xsl:variable>
  <xsl:variable name="l.invoiceNumber">Numéro de facture</xsl:variable>
  <xsl:variable name="l.issueDate">Date d&apos;émission</xsl:variable>
  <xsl:variable name="l.taxPointDate">Date d&apos;exigibilité de la TVA</xsl:variable>
  <xsl:variable name="l.dueDate">Date d&apos;échéance</xsl:variable>
  <xsl:variable name="l.orderReference">Référence de commande</xsl:variable>
  <xsl:variable name="l.creditNote">Avoir</xsl:variable>
  <xsl:variable name="l.creditNoteNumber">Numéro d'avoir</xsl:variable>
  <xsl:variable name="l.buyerReference">Référence acheteur</xsl:variable>
  <xsl:variable name="l.precedingInvoice">Facture concernée</xsl:variable>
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
  <xsl:variable name="l.taxRateOther">Taxe %</xsl:variable>
  <xsl:variable name="l.otherTaxBreakdown">Récapitulatif des taxes</xsl:variable>
  <xsl:variable name="l.salesTaxBreakdown">Taxe sur les ventes</xsl:variable>
  <xsl:variable name="l.taxExclusiveOther">Total hors taxes</xsl:variable>
  <xsl:variable name="l.taxInclusiveOther">Total toutes taxes comprises</xsl:variable>
  <xsl:variable name="l.taxAmountOther">Montant des taxes</xsl:variable>
  <xsl:variable name="l.allowance">Remise</xsl:variable>
  <xsl:variable name="l.charge">Frais</xsl:variable>
  <xsl:variable name="l.allowanceTotal">Total des remises</xsl:variable>
  <xsl:variable name="l.chargeTotal">Total des frais</xsl:variable>
  <xsl:variable name="l.prepaid">Montant déjà payé</xsl:variable>
  <xsl:variable name="l.rounding">Arrondi</xsl:variable>
  <xsl:variable name="l.payment">Paiement</xsl:variable>
  <xsl:variable name="l.payee">Bénéficiaire</xsl:variable>
  <xsl:variable name="l.paymentMeans">Moyen de paiement</xsl:variable>
  <xsl:variable name="l.paymentReference">Référence de paiement</xsl:variable>
  <xsl:variable name="l.iban">IBAN</xsl:variable>
  <xsl:variable name="l.account">Numéro de compte</xsl:variable>
  <xsl:variable name="l.accountName">Titulaire du compte</xsl:variable>
  <xsl:variable name="l.bic">BIC</xsl:variable>
  <xsl:variable name="l.mandate">Référence du mandat</xsl:variable>
  <xsl:variable name="l.means10">Espèces</xsl:variable>
  <xsl:variable name="l.means20">Chèque</xsl:variable>
  <xsl:variable name="l.means30">Virement</xsl:variable>
  <xsl:variable name="l.means31">Ordre de paiement</xsl:variable>
  <xsl:variable name="l.means42">Paiement sur compte bancaire</xsl:variable>
  <xsl:variable name="l.means48">Carte bancaire</xsl:variable>
  <xsl:variable name="l.means49">Prélèvement</xsl:variable>
  <xsl:variable name="l.means57">Accord permanent</xsl:variable>
  <xsl:variable name="l.means58">Virement SEPA</xsl:variable>
  <xsl:variable name="l.means59">Prélèvement SEPA</xsl:variable>
  <xsl:variable name="l.per">par</xsl:variable>
</xsl:stylesheet>
