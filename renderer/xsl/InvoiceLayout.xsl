<?xml version="1.0" encoding="UTF-8"?>
<!--
  The invoice layout shared by every language: a UBL 2.0 or 2.1 Invoice to XSL-FO, laid out
  after the UN Layout Key (A4; seller at the top, buyer in the address field, the invoice's
  references beside it, then lines, allowances and charges, tax breakdown, totals, payment and
  notes). A reader must be able to reconcile every total from what is printed and see whom to
  pay and how, so amounts keep every decimal the invoice carries.

  It holds no text of its own: the stylesheet of each language imports it and defines every
  label variable (l.*), the decimal format "amount" with the matching $decimalSeparator and
  $groupingSeparator, and $datePattern (tokens {d} {dd} {m} {mm} {yyyy} {month}; the month
  names, when used, in $l.months).
-->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:fo="http://www.w3.org/1999/XSL/Format"
    xmlns:inv="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"
    xmlns:cn="urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2"
    xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
    xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"
    exclude-result-prefixes="inv cn cac cbc">

  <xsl:output method="xml" encoding="UTF-8" indent="no"/>

  <!-- DejaVu Sans carries Latin, Greek, Cyrillic, Arabic and Hebrew; FOP takes each letter it
       lacks (Chinese, Japanese, Korean) from the next family. -->
  <xsl:variable name="font">DejaVu Sans, WenQuanYi Micro Hei</xsl:variable>
  <xsl:variable name="rule">0.4pt solid #808080</xsl:variable>
  <xsl:variable name="muted">#606060</xsl:variable>
  <!-- Breaks a word longer than this into pieces, so that it wraps instead of running into the
       next column; narrow columns ask for shorter pieces. -->
  <xsl:variable name="longWord" select="20"/>
  <xsl:variable name="zeroWidthSpace" select="'&#8203;'"/>
  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>

  <!-- The URI of what checking the invoice found, written by the program for a received invoice:
       <Findings summary="..."> with one <Finding severity="fatal|warning" label="..." rule="..."
       location="..." text="..."/> each, all texts already in the reader's words. Empty for an
       invoice shown without it. -->
  <xsl:param name="findings" select="''"/>

  <!-- Global, so that the pages after the invoice, laid out from another document, name it too. -->
  <xsl:variable name="invoiceId" select="/*/cbc:ID"/>

  <!-- A credit note (UBL CreditNote) is laid out as an invoice under its own title. The language
       files name these in their languages; a file of one's own that does not gets English. -->
  <xsl:variable name="l.creditNote">Credit note</xsl:variable>
  <xsl:variable name="l.creditNoteNumber">Credit note number</xsl:variable>
  <xsl:variable name="l.buyerReference">Buyer reference</xsl:variable>
  <xsl:variable name="l.precedingInvoice">Preceding invoice</xsl:variable>
  <xsl:variable name="title">
    <xsl:choose>
      <xsl:when test="/cn:CreditNote"><xsl:value-of select="$l.creditNote"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$l.invoice"/></xsl:otherwise>
    </xsl:choose>
  </xsl:variable>

  <xsl:variable name="currency"
      select="(/*/cbc:DocumentCurrencyCode | /*/cac:LegalMonetaryTotal/cbc:PayableAmount/@currencyID)[1]"/>

  <!-- Which tax the invoice carries decides how the breakdown and the totals are labelled: VAT
       (also Denmark's scheme code 63, "moms"), a US or Canadian sales tax (a seller there, or in
       dollars without a country, as many accounting files leave it), or a tax of another kind
       under a neutral label. -->
  <xsl:variable name="schemes"
      select="/*//cac:TaxScheme"/>
  <xsl:variable name="sellerCountry"
      select="translate(normalize-space((/*/cac:AccountingSupplierParty/cac:Party/cac:PostalAddress/cac:Country/cbc:IdentificationCode
          | /*/cac:AccountingSupplierParty/cac:Party/cac:PostalAddress/cac:Country/cbc:Name)[1]), $lower, $upper)"/>
  <xsl:variable name="allSchemeText">
    <xsl:for-each select="$schemes">
      <xsl:value-of select="translate(concat(' ', cbc:ID, ' ', cbc:Name, ' ', cbc:TaxTypeCode, ' '), $lower, $upper)"/>
    </xsl:for-each>
  </xsl:variable>
  <xsl:variable name="taxKind">
    <xsl:choose>
      <xsl:when test="contains($allSchemeText, ' VAT ') or contains($allSchemeText, ' MOMS ')
          or $schemes/cbc:ID = '63'">vat</xsl:when>
      <xsl:when test="contains($allSchemeText, 'SALES') or $sellerCountry = 'US' or $sellerCountry = 'USA'
          or $sellerCountry = 'UNITED STATES' or $sellerCountry = 'CA'
          or ($sellerCountry = '' and ($currency = 'USD' or $currency = 'CAD'))">sales</xsl:when>
      <xsl:otherwise>other</xsl:otherwise>
    </xsl:choose>
  </xsl:variable>

  <xsl:template match="/">
    <xsl:choose>
      <xsl:when test="inv:Invoice | cn:CreditNote">
        <xsl:apply-templates select="inv:Invoice | cn:CreditNote"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:message terminate="yes">The input is not a UBL Invoice or CreditNote document.</xsl:message>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- script="none": right-to-left text is reordered and joined, but no ligatures are formed,
       so that the text of a PDF reads back as written. -->
  <xsl:template match="inv:Invoice | cn:CreditNote">
    <fo:root font-family="{$font}" font-size="9pt" line-height="1.25" script="none">
      <fo:layout-master-set>
        <fo:simple-page-master master-name="A4" page-width="210mm" page-height="297mm"
            margin-top="12mm" margin-bottom="10mm" margin-left="20mm" margin-right="15mm">
          <fo:region-body margin-bottom="12mm"/>
          <fo:region-after extent="8mm"/>
        </fo:simple-page-master>
      </fo:layout-master-set>
      <fo:page-sequence master-reference="A4">
        <xsl:call-template name="footer"/>
        <fo:flow flow-name="xsl-region-body">
          <xsl:call-template name="heading"/>
          <xsl:call-template name="addressAndReferences"/>
          <xsl:call-template name="delivery"/>
          <xsl:call-template name="lines"/>
          <xsl:call-template name="allowancesAndCharges"/>
          <xsl:call-template name="taxBreakdown"/>
          <xsl:call-template name="totals"/>
          <xsl:call-template name="payment"/>
          <xsl:call-template name="notes"/>
        </fo:flow>
      </fo:page-sequence>
      <xsl:if test="string($findings) != ''">
        <xsl:apply-templates select="document(string($findings))/Findings[Finding]"/>
      </xsl:if>
    </fo:root>
  </xsl:template>

  <!-- Every page names the invoice and its number; the pages count on across page sequences. -->
  <xsl:template name="footer">
    <fo:static-content flow-name="xsl-region-after">
      <fo:block text-align="end" font-size="7.5pt" color="{$muted}">
        <xsl:value-of select="$title"/>
        <xsl:text> </xsl:text>
        <xsl:value-of select="$invoiceId"/>
        <xsl:text> · </xsl:text>
        <xsl:value-of select="$l.page"/>
        <xsl:text> </xsl:text>
        <fo:page-number/>
      </fo:block>
    </fo:static-content>
  </xsl:template>

  <!-- What the check of a received invoice found, on a page of its own after the invoice, so that
       a printed copy shows it too. -->
  <xsl:template match="Findings">
    <fo:page-sequence master-reference="A4">
      <xsl:call-template name="footer"/>
      <fo:flow flow-name="xsl-region-body">
        <fo:block font-size="13pt" font-weight="bold" space-after="5mm">
          <xsl:value-of select="@summary"/>
        </fo:block>
        <fo:table table-layout="fixed" width="100%">
          <fo:table-column column-width="18mm"/>
          <fo:table-column column-width="32mm"/>
          <fo:table-column column-width="proportional-column-width(1)"/>
          <fo:table-body>
            <xsl:for-each select="Finding">
              <fo:table-row keep-together.within-page="always" border-bottom="{$rule}">
                <fo:table-cell padding="1mm">
                  <fo:block font-weight="bold">
                    <xsl:if test="@severity = 'fatal'">
                      <xsl:attribute name="color">#b00020</xsl:attribute>
                    </xsl:if>
                    <xsl:value-of select="@label"/>
                  </fo:block>
                </fo:table-cell>
                <fo:table-cell padding="1mm">
                  <fo:block>
                    <xsl:call-template name="breakable">
                      <xsl:with-param name="text" select="string(@rule)"/>
                      <xsl:with-param name="piece" select="16"/>
                    </xsl:call-template>
                  </fo:block>
                </fo:table-cell>
                <fo:table-cell padding="1mm">
                  <fo:block>
                    <xsl:call-template name="breakable"><xsl:with-param name="text" select="string(@text)"/></xsl:call-template>
                  </fo:block>
                  <fo:block font-size="7.5pt" color="{$muted}">
                    <xsl:call-template name="breakable">
                      <xsl:with-param name="text" select="string(@location)"/>
                      <xsl:with-param name="piece" select="60"/>
                    </xsl:call-template>
                  </fo:block>
                </fo:table-cell>
              </fo:table-row>
            </xsl:for-each>
          </fo:table-body>
        </fo:table>
      </fo:flow>
    </fo:page-sequence>
  </xsl:template>

  <!-- Seller at the top left, the document title at the top right. -->
  <xsl:template name="heading">
    <fo:table table-layout="fixed" width="100%" space-after="8mm">
      <fo:table-column column-width="60%"/>
      <fo:table-column column-width="40%"/>
      <fo:table-body>
        <fo:table-row>
          <fo:table-cell padding-end="4mm">
            <fo:block font-size="7.5pt" color="{$muted}"><xsl:value-of select="$l.seller"/></fo:block>
            <xsl:apply-templates select="cac:AccountingSupplierParty/cac:Party" mode="party"/>
          </fo:table-cell>
          <fo:table-cell>
            <!-- A long title (a credit note in some languages) is set smaller, to stay on one line. -->
            <fo:block text-align="end" font-size="20pt" font-weight="bold">
              <xsl:if test="string-length($title) &gt; 13"><xsl:attribute name="font-size">15pt</xsl:attribute></xsl:if>
              <xsl:value-of select="$title"/>
            </fo:block>
          </fo:table-cell>
        </fo:table-row>
      </fo:table-body>
    </fo:table>
  </xsl:template>

  <!-- The buyer in the address field on the left, the invoice's references on the right. -->
  <xsl:template name="addressAndReferences">
    <fo:table table-layout="fixed" width="100%" space-after="6mm">
      <fo:table-column column-width="55%"/>
      <fo:table-column column-width="45%"/>
      <fo:table-body>
        <fo:table-row>
          <fo:table-cell padding-end="6mm">
            <fo:block font-size="7.5pt" color="{$muted}"><xsl:value-of select="$l.buyer"/></fo:block>
            <fo:block-container border="{$rule}" padding="2mm" min-height="28mm">
              <xsl:apply-templates select="cac:AccountingCustomerParty/cac:Party" mode="party"/>
            </fo:block-container>
          </fo:table-cell>
          <fo:table-cell>
            <fo:table table-layout="fixed" width="100%">
              <fo:table-column column-width="55%"/>
              <fo:table-column column-width="45%"/>
              <fo:table-body>
                <xsl:call-template name="reference">
                  <xsl:with-param name="label">
                    <xsl:choose>
                      <xsl:when test="/cn:CreditNote"><xsl:value-of select="$l.creditNoteNumber"/></xsl:when>
                      <xsl:otherwise><xsl:value-of select="$l.invoiceNumber"/></xsl:otherwise>
                    </xsl:choose>
                  </xsl:with-param>
                  <xsl:with-param name="value" select="cbc:ID"/>
                  <xsl:with-param name="strong" select="true()"/>
                </xsl:call-template>
                <xsl:call-template name="dateReference">
                  <xsl:with-param name="label" select="$l.issueDate"/>
                  <xsl:with-param name="value" select="cbc:IssueDate"/>
                </xsl:call-template>
                <xsl:call-template name="dateReference">
                  <xsl:with-param name="label" select="$l.taxPointDate"/>
                  <xsl:with-param name="value" select="cbc:TaxPointDate"/>
                </xsl:call-template>
                <xsl:call-template name="dateReference">
                  <xsl:with-param name="label" select="$l.dueDate"/>
                  <xsl:with-param name="value" select="(cbc:DueDate | cac:PaymentMeans/cbc:PaymentDueDate
                      | cac:PaymentTerms/cbc:PaymentDueDate | cac:PaymentTerms/cac:SettlementPeriod/cbc:EndDate)[1]"/>
                </xsl:call-template>
                <xsl:call-template name="reference">
                  <xsl:with-param name="label" select="$l.orderReference"/>
                  <xsl:with-param name="value" select="cac:OrderReference/cbc:ID"/>
                </xsl:call-template>
                <!-- The buyer's reference where it says more than the order number. -->
                <xsl:if test="string(cbc:BuyerReference) != string(cac:OrderReference/cbc:ID)">
                  <xsl:call-template name="reference">
                    <xsl:with-param name="label" select="$l.buyerReference"/>
                    <xsl:with-param name="value" select="cbc:BuyerReference"/>
                  </xsl:call-template>
                </xsl:if>
                <xsl:call-template name="reference">
                  <xsl:with-param name="label" select="$l.precedingInvoice"/>
                  <xsl:with-param name="value" select="(cac:BillingReference/cac:InvoiceDocumentReference/cbc:ID)[1]"/>
                </xsl:call-template>
                <xsl:call-template name="reference">
                  <xsl:with-param name="label" select="$l.currency"/>
                  <xsl:with-param name="value" select="$currency"/>
                </xsl:call-template>
              </fo:table-body>
            </fo:table>
          </fo:table-cell>
        </fo:table-row>
      </fo:table-body>
    </fo:table>
  </xsl:template>

  <xsl:template name="dateReference">
    <xsl:param name="label"/>
    <xsl:param name="value"/>
    <xsl:call-template name="reference">
      <xsl:with-param name="label" select="$label"/>
      <xsl:with-param name="value">
        <xsl:call-template name="date"><xsl:with-param name="value" select="$value"/></xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="reference">
    <xsl:param name="label"/>
    <xsl:param name="value"/>
    <xsl:param name="strong" select="false()"/>
    <xsl:if test="string($value) != ''">
      <fo:table-row>
        <fo:table-cell padding-end="1mm">
          <fo:block color="{$muted}"><xsl:value-of select="$label"/></fo:block>
        </fo:table-cell>
        <fo:table-cell>
          <fo:block>
            <xsl:if test="$strong"><xsl:attribute name="font-weight">bold</xsl:attribute></xsl:if>
            <xsl:call-template name="breakable"><xsl:with-param name="text" select="string($value)"/></xsl:call-template>
          </fo:block>
        </fo:table-cell>
      </fo:table-row>
    </xsl:if>
  </xsl:template>

  <!-- A party's name is its trading name, else its registered name (Peppol buyers often carry
       only that), else its identifier; a registered name that differs follows on its own line. -->
  <xsl:template match="cac:Party" mode="party">
    <xsl:variable name="tradingName" select="normalize-space(cac:PartyName[cbc:Name != ''][1]/cbc:Name)"/>
    <xsl:variable name="registeredName"
        select="normalize-space((cac:PartyLegalEntity/cbc:RegistrationName | cac:PartyTaxScheme/cbc:RegistrationName)[. != ''][1])"/>
    <fo:block font-weight="bold" font-size="10pt">
      <xsl:call-template name="breakable">
        <xsl:with-param name="text">
          <xsl:choose>
            <xsl:when test="$tradingName != ''"><xsl:value-of select="$tradingName"/></xsl:when>
            <xsl:when test="$registeredName != ''"><xsl:value-of select="$registeredName"/></xsl:when>
            <xsl:otherwise><xsl:value-of select="cac:PartyIdentification[1]/cbc:ID"/></xsl:otherwise>
          </xsl:choose>
        </xsl:with-param>
      </xsl:call-template>
    </fo:block>
    <xsl:if test="$tradingName != '' and $registeredName != '' and $registeredName != $tradingName">
      <fo:block><xsl:value-of select="$registeredName"/></fo:block>
    </xsl:if>
    <xsl:apply-templates select="cac:PostalAddress"/>
    <xsl:call-template name="labelled">
      <xsl:with-param name="label" select="$l.taxId"/>
      <xsl:with-param name="value" select="cac:PartyTaxScheme[1]/cbc:CompanyID"/>
    </xsl:call-template>
    <xsl:call-template name="labelled">
      <xsl:with-param name="label" select="$l.companyId"/>
      <xsl:with-param name="value" select="cac:PartyLegalEntity[1]/cbc:CompanyID"/>
    </xsl:call-template>
    <xsl:for-each select="cac:Contact">
      <xsl:call-template name="labelled">
        <xsl:with-param name="label" select="$l.contact"/>
        <xsl:with-param name="value" select="cbc:Name"/>
      </xsl:call-template>
      <xsl:call-template name="labelled">
        <xsl:with-param name="label" select="$l.telephone"/>
        <xsl:with-param name="value" select="cbc:Telephone"/>
      </xsl:call-template>
      <xsl:call-template name="labelled">
        <xsl:with-param name="label" select="$l.email"/>
        <xsl:with-param name="value" select="cbc:ElectronicMail"/>
      </xsl:call-template>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="labelled">
    <xsl:param name="label"/>
    <xsl:param name="value"/>
    <xsl:if test="string($value) != ''">
      <fo:block>
        <fo:inline color="{$muted}"><xsl:value-of select="$label"/>: </fo:inline>
        <xsl:call-template name="breakable"><xsl:with-param name="text" select="string($value)"/></xsl:call-template>
      </fo:block>
    </xsl:if>
  </xsl:template>

  <xsl:template match="cac:PostalAddress | cac:DeliveryAddress | cac:Address">
    <xsl:if test="cbc:Postbox != ''"><fo:block><xsl:value-of select="cbc:Postbox"/></fo:block></xsl:if>
    <xsl:if test="cbc:StreetName != '' or cbc:BuildingNumber != ''">
      <fo:block>
        <xsl:value-of select="cbc:StreetName"/>
        <xsl:if test="cbc:BuildingNumber != ''">
          <xsl:text> </xsl:text>
          <xsl:value-of select="cbc:BuildingNumber"/>
        </xsl:if>
      </fo:block>
    </xsl:if>
    <xsl:if test="cbc:AdditionalStreetName != ''">
      <fo:block><xsl:value-of select="cbc:AdditionalStreetName"/></fo:block>
    </xsl:if>
    <xsl:for-each select="cac:AddressLine/cbc:Line[. != '']">
      <fo:block><xsl:value-of select="."/></fo:block>
    </xsl:for-each>
    <!-- The region (a US state, a province) belongs on the city line; it is written out, or as
         its code (what the accounting link writes). North American addresses put the postal
         code last: "Dayton, OH 45402". -->
    <xsl:variable name="region" select="(cbc:CountrySubentity | cbc:CountrySubentityCode)[. != ''][1]"/>
    <xsl:variable name="country"
        select="translate(normalize-space((cac:Country/cbc:IdentificationCode | cac:Country/cbc:Name)[. != ''][1]), $lower, $upper)"/>
    <xsl:variable name="northAmerican"
        select="$country = 'US' or $country = 'USA' or $country = 'CA' or ($country = '' and $taxKind = 'sales')"/>
    <xsl:choose>
      <xsl:when test="$northAmerican and (cbc:CityName != '' or $region or cbc:PostalZone != '')">
        <fo:block>
          <xsl:value-of select="cbc:CityName"/>
          <xsl:if test="cbc:CityName != '' and $region"><xsl:text>, </xsl:text></xsl:if>
          <xsl:value-of select="$region"/>
          <xsl:if test="cbc:PostalZone != ''">
            <xsl:if test="cbc:CityName != '' or $region"><xsl:text> </xsl:text></xsl:if>
            <xsl:value-of select="cbc:PostalZone"/>
          </xsl:if>
        </fo:block>
      </xsl:when>
      <xsl:when test="cbc:PostalZone != '' or cbc:CityName != '' or $region">
        <fo:block>
          <xsl:value-of select="cbc:PostalZone"/>
          <xsl:if test="cbc:PostalZone != '' and cbc:CityName != ''"><xsl:text> </xsl:text></xsl:if>
          <xsl:value-of select="cbc:CityName"/>
          <xsl:if test="$region">
            <xsl:if test="cbc:PostalZone != '' or cbc:CityName != ''"><xsl:text>, </xsl:text></xsl:if>
            <xsl:value-of select="$region"/>
          </xsl:if>
        </fo:block>
      </xsl:when>
    </xsl:choose>
    <xsl:if test="cac:Country/cbc:Name != '' or cac:Country/cbc:IdentificationCode != ''">
      <fo:block>
        <xsl:value-of select="(cac:Country/cbc:Name | cac:Country/cbc:IdentificationCode)[. != ''][1]"/>
      </fo:block>
    </xsl:if>
  </xsl:template>

  <xsl:template name="delivery">
    <xsl:variable name="address"
        select="(cac:Delivery/cac:DeliveryAddress | cac:Delivery/cac:DeliveryLocation/cac:Address)[1]"/>
    <xsl:if test="$address">
      <fo:block keep-together.within-page="always" space-after="5mm">
        <fo:block font-size="7.5pt" color="{$muted}"><xsl:value-of select="$l.deliveryAddress"/></fo:block>
        <xsl:apply-templates select="$address"/>
      </fo:block>
    </xsl:if>
  </xsl:template>

  <xsl:template name="taxRateLabel">
    <xsl:choose>
      <xsl:when test="$taxKind = 'vat'"><xsl:value-of select="$l.taxRate"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$l.taxRateOther"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="taxAmountLabel">
    <xsl:choose>
      <xsl:when test="$taxKind = 'vat'"><xsl:value-of select="$l.taxAmount"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$l.taxAmountOther"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="lines">
    <xsl:variable name="rateLabel"><xsl:call-template name="taxRateLabel"/></xsl:variable>
    <fo:table table-layout="fixed" width="100%" space-after="4mm" font-size="8pt" border-after-style="solid"
        border-after-width="0.4pt" border-after-color="#808080">
      <fo:table-column column-width="9mm"/>
      <fo:table-column column-width="28mm"/>
      <fo:table-column column-width="proportional-column-width(1)"/>
      <fo:table-column column-width="16mm"/>
      <fo:table-column column-width="14mm"/>
      <fo:table-column column-width="24mm"/>
      <fo:table-column column-width="25mm"/>
      <fo:table-column column-width="14mm"/>
      <fo:table-header font-weight="bold" background-color="#E8E8E8">
        <fo:table-row>
          <xsl:call-template name="headCell">
            <xsl:with-param name="text" select="$l.lineNumber"/>
            <xsl:with-param name="piece" select="4"/>
          </xsl:call-template>
          <xsl:call-template name="headCell">
            <xsl:with-param name="text" select="$l.item"/>
            <xsl:with-param name="piece" select="14"/>
          </xsl:call-template>
          <xsl:call-template name="headCell"><xsl:with-param name="text" select="$l.description"/></xsl:call-template>
          <xsl:call-template name="headCell">
            <xsl:with-param name="text" select="$l.quantity"/>
            <xsl:with-param name="piece" select="9"/>
            <xsl:with-param name="align">end</xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="headCell">
            <xsl:with-param name="text" select="$l.unit"/>
            <xsl:with-param name="piece" select="7"/>
          </xsl:call-template>
          <xsl:call-template name="headCell">
            <xsl:with-param name="text" select="$l.price"/>
            <xsl:with-param name="piece" select="12"/>
            <xsl:with-param name="align">end</xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="headCell">
            <xsl:with-param name="text" select="$l.lineAmount"/>
            <xsl:with-param name="piece" select="12"/>
            <xsl:with-param name="align">end</xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="headCell">
            <xsl:with-param name="text" select="$rateLabel"/>
            <xsl:with-param name="piece" select="6"/>
            <xsl:with-param name="align">end</xsl:with-param>
          </xsl:call-template>
        </fo:table-row>
      </fo:table-header>
      <fo:table-body>
        <xsl:apply-templates select="cac:InvoiceLine | cac:CreditNoteLine"/>
        <xsl:if test="not(cac:InvoiceLine | cac:CreditNoteLine)">
          <fo:table-row><fo:table-cell number-columns-spanned="8"><fo:block/></fo:table-cell></fo:table-row>
        </xsl:if>
      </fo:table-body>
    </fo:table>
  </xsl:template>

  <xsl:template name="headCell">
    <xsl:param name="text"/>
    <xsl:param name="align">start</xsl:param>
    <xsl:param name="piece" select="$longWord"/>
    <fo:table-cell padding="1mm">
      <fo:block text-align="{$align}">
        <xsl:call-template name="breakable">
          <xsl:with-param name="text" select="string($text)"/>
          <xsl:with-param name="piece" select="$piece"/>
        </xsl:call-template>
      </fo:block>
    </fo:table-cell>
  </xsl:template>

  <xsl:template match="cac:InvoiceLine | cac:CreditNoteLine">
    <xsl:variable name="itemName" select="normalize-space(cac:Item/cbc:Name)"/>
    <xsl:variable name="itemId" select="normalize-space(cac:Item/cac:SellersItemIdentification/cbc:ID)"/>
    <fo:table-row keep-together.within-page="always">
      <fo:table-cell padding="1mm">
        <fo:block>
          <xsl:call-template name="breakable">
            <xsl:with-param name="text" select="string(cbc:ID)"/>
            <xsl:with-param name="piece" select="4"/>
          </xsl:call-template>
        </fo:block>
      </fo:table-cell>
      <fo:table-cell padding="1mm">
        <fo:block>
          <xsl:call-template name="breakable">
            <xsl:with-param name="piece" select="12"/>
            <xsl:with-param name="text">
              <xsl:choose>
                <xsl:when test="$itemName != ''"><xsl:value-of select="$itemName"/></xsl:when>
                <xsl:otherwise><xsl:value-of select="$itemId"/></xsl:otherwise>
              </xsl:choose>
            </xsl:with-param>
          </xsl:call-template>
        </fo:block>
        <xsl:if test="$itemName != '' and $itemId != '' and $itemId != $itemName">
          <fo:block font-size="7pt" color="{$muted}">
            <xsl:call-template name="breakable">
              <xsl:with-param name="text" select="$itemId"/>
              <xsl:with-param name="piece" select="12"/>
            </xsl:call-template>
          </fo:block>
        </xsl:if>
      </fo:table-cell>
      <fo:table-cell padding="1mm">
        <fo:block/>
        <xsl:for-each select="cac:Item/cbc:Description[. != '']">
          <fo:block>
            <xsl:call-template name="breakable"><xsl:with-param name="text" select="string(.)"/></xsl:call-template>
          </fo:block>
        </xsl:for-each>
        <xsl:for-each select="cbc:Note[. != '']">
          <fo:block font-size="7pt" color="{$muted}">
            <xsl:call-template name="breakable"><xsl:with-param name="text" select="string(.)"/></xsl:call-template>
          </fo:block>
        </xsl:for-each>
      </fo:table-cell>
      <fo:table-cell padding="1mm">
        <fo:block text-align="end">
          <xsl:call-template name="number"><xsl:with-param name="value" select="cbc:InvoicedQuantity | cbc:CreditedQuantity"/></xsl:call-template>
        </fo:block>
      </fo:table-cell>
      <fo:table-cell padding="1mm">
        <fo:block>
          <xsl:call-template name="breakable">
            <xsl:with-param name="text" select="string((cbc:InvoicedQuantity | cbc:CreditedQuantity)/@unitCode)"/>
            <xsl:with-param name="piece" select="5"/>
          </xsl:call-template>
        </fo:block>
      </fo:table-cell>
      <fo:table-cell padding="1mm">
        <fo:block text-align="end">
          <xsl:call-template name="amount"><xsl:with-param name="value" select="cac:Price/cbc:PriceAmount"/></xsl:call-template>
        </fo:block>
        <!-- A price for a base quantity other than one: without it the line does not reconcile. -->
        <xsl:if test="cac:Price/cbc:BaseQuantity != '' and number(cac:Price/cbc:BaseQuantity) != 1">
          <fo:block text-align="end" font-size="7pt" color="{$muted}">
            <xsl:value-of select="$l.per"/>
            <xsl:text> </xsl:text>
            <xsl:call-template name="number"><xsl:with-param name="value" select="cac:Price/cbc:BaseQuantity"/></xsl:call-template>
            <xsl:if test="cac:Price/cbc:BaseQuantity/@unitCode != ''">
              <xsl:text> </xsl:text>
              <xsl:value-of select="cac:Price/cbc:BaseQuantity/@unitCode"/>
            </xsl:if>
          </fo:block>
        </xsl:if>
      </fo:table-cell>
      <fo:table-cell padding="1mm">
        <fo:block text-align="end">
          <xsl:call-template name="amount"><xsl:with-param name="value" select="cbc:LineExtensionAmount"/></xsl:call-template>
        </fo:block>
      </fo:table-cell>
      <fo:table-cell padding="1mm">
        <fo:block text-align="end">
          <xsl:call-template name="number">
            <xsl:with-param name="value" select="(cac:Item/cac:ClassifiedTaxCategory/cbc:Percent
                | cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:Percent
                | cac:TaxTotal/cac:TaxSubtotal/cbc:Percent)[1]"/>
          </xsl:call-template>
        </fo:block>
      </fo:table-cell>
    </fo:table-row>
    <!-- Allowances and charges of the line (and a discount already taken off the price) follow
         it, so that quantity times price, less and plus these, gives the line amount. -->
    <xsl:for-each select="cac:AllowanceCharge | cac:Price/cac:AllowanceCharge">
      <fo:table-row keep-with-previous.within-page="always" color="{$muted}">
        <fo:table-cell><fo:block/></fo:table-cell>
        <fo:table-cell number-columns-spanned="5" padding="0.5mm 1mm">
          <fo:block>
            <xsl:call-template name="allowanceChargeText"/>
          </fo:block>
        </fo:table-cell>
        <fo:table-cell padding="0.5mm 1mm">
          <fo:block text-align="end">
            <xsl:call-template name="signedAmount"/>
          </fo:block>
        </fo:table-cell>
        <fo:table-cell><fo:block/></fo:table-cell>
      </fo:table-row>
    </xsl:for-each>
  </xsl:template>

  <!-- "Allowance: reason"; a discount on the price is marked as such by its place under the
       price. -->
  <xsl:template name="allowanceChargeText">
    <xsl:choose>
      <xsl:when test="cbc:ChargeIndicator = 'true' or cbc:ChargeIndicator = '1'">
        <xsl:value-of select="$l.charge"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$l.allowance"/></xsl:otherwise>
    </xsl:choose>
    <xsl:variable name="reason" select="normalize-space((cbc:AllowanceChargeReason | cbc:AllowanceChargeReasonCode)[. != ''][1])"/>
    <xsl:if test="$reason != ''">
      <xsl:text>: </xsl:text>
      <xsl:call-template name="breakable"><xsl:with-param name="text" select="$reason"/></xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="signedAmount">
    <xsl:if test="not(cbc:ChargeIndicator = 'true' or cbc:ChargeIndicator = '1')">
      <xsl:text>−</xsl:text>
    </xsl:if>
    <xsl:call-template name="amount"><xsl:with-param name="value" select="cbc:Amount"/></xsl:call-template>
  </xsl:template>

  <xsl:template name="taxCategoryText">
    <xsl:param name="category"/>
    <xsl:variable name="text">
      <xsl:value-of select="($category/cbc:ID | $category/cbc:Name)[. != ''][1]"/>
      <!-- The scheme's name first (Danish invoices name "Moms" beside the code 63), then the tax
           type (all that the accounting link writes), then the scheme's code. -->
      <xsl:variable name="taxScheme" select="$category/cac:TaxScheme"/>
      <xsl:variable name="scheme">
        <xsl:choose>
          <xsl:when test="normalize-space($taxScheme/cbc:Name) != ''"><xsl:value-of select="normalize-space($taxScheme/cbc:Name)"/></xsl:when>
          <xsl:when test="normalize-space($taxScheme/cbc:TaxTypeCode) != ''"><xsl:value-of select="normalize-space($taxScheme/cbc:TaxTypeCode)"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="normalize-space($taxScheme/cbc:ID)"/></xsl:otherwise>
        </xsl:choose>
      </xsl:variable>
      <xsl:if test="$scheme != ''">
        <xsl:if test="($category/cbc:ID | $category/cbc:Name)[. != '']"><xsl:text> · </xsl:text></xsl:if>
        <xsl:value-of select="$scheme"/>
      </xsl:if>
    </xsl:variable>
    <xsl:call-template name="breakable"><xsl:with-param name="text" select="string($text)"/></xsl:call-template>
  </xsl:template>

  <xsl:template name="allowancesAndCharges">
    <xsl:if test="cac:AllowanceCharge">
      <fo:table table-layout="fixed" width="100%" space-after="4mm" keep-together.within-page="always">
        <fo:table-column column-width="proportional-column-width(1)"/>
        <fo:table-column column-width="40mm"/>
        <fo:table-column column-width="32mm"/>
        <fo:table-column column-width="14mm"/>
        <fo:table-body>
          <xsl:for-each select="cac:AllowanceCharge">
            <fo:table-row>
              <fo:table-cell padding="1mm">
                <fo:block><xsl:call-template name="allowanceChargeText"/></fo:block>
              </fo:table-cell>
              <fo:table-cell padding="1mm">
                <fo:block>
                  <xsl:call-template name="taxCategoryText">
                    <xsl:with-param name="category" select="cac:TaxCategory[1]"/>
                  </xsl:call-template>
                  <xsl:if test="cac:TaxCategory/cbc:Percent != ''">
                    <xsl:text> </xsl:text>
                    <xsl:call-template name="number"><xsl:with-param name="value" select="cac:TaxCategory/cbc:Percent"/></xsl:call-template>
                    <xsl:text> %</xsl:text>
                  </xsl:if>
                </fo:block>
              </fo:table-cell>
              <fo:table-cell padding="1mm">
                <fo:block text-align="end"><xsl:call-template name="signedAmount"/></fo:block>
              </fo:table-cell>
              <fo:table-cell padding="1mm">
                <fo:block><xsl:call-template name="currencyOf"><xsl:with-param name="amount" select="cbc:Amount"/></xsl:call-template></fo:block>
              </fo:table-cell>
            </fo:table-row>
          </xsl:for-each>
        </fo:table-body>
      </fo:table>
    </xsl:if>
  </xsl:template>

  <xsl:template name="taxBreakdown">
    <xsl:if test="cac:TaxTotal/cac:TaxSubtotal">
      <fo:block font-weight="bold" space-after="1mm" keep-with-next.within-page="always">
        <xsl:choose>
          <xsl:when test="$taxKind = 'vat'"><xsl:value-of select="$l.taxBreakdown"/></xsl:when>
          <xsl:when test="$taxKind = 'sales'"><xsl:value-of select="$l.salesTaxBreakdown"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="$l.otherTaxBreakdown"/></xsl:otherwise>
        </xsl:choose>
      </fo:block>
      <fo:table table-layout="fixed" width="100%" space-after="4mm">
        <fo:table-column column-width="proportional-column-width(1)"/>
        <fo:table-column column-width="18mm"/>
        <fo:table-column column-width="38mm"/>
        <fo:table-column column-width="38mm"/>
        <fo:table-column column-width="14mm"/>
        <fo:table-header color="{$muted}">
          <fo:table-row>
            <xsl:call-template name="headCell"><xsl:with-param name="text" select="$l.taxCategory"/></xsl:call-template>
            <xsl:call-template name="headCell">
              <xsl:with-param name="text"><xsl:call-template name="taxRateLabel"/></xsl:with-param>
              <xsl:with-param name="align">end</xsl:with-param>
            </xsl:call-template>
            <xsl:call-template name="headCell">
              <xsl:with-param name="text" select="$l.taxableAmount"/>
              <xsl:with-param name="align">end</xsl:with-param>
            </xsl:call-template>
            <xsl:call-template name="headCell">
              <xsl:with-param name="text"><xsl:call-template name="taxAmountLabel"/></xsl:with-param>
              <xsl:with-param name="align">end</xsl:with-param>
            </xsl:call-template>
            <fo:table-cell><fo:block/></fo:table-cell>
          </fo:table-row>
        </fo:table-header>
        <fo:table-body>
          <xsl:for-each select="cac:TaxTotal/cac:TaxSubtotal">
            <fo:table-row>
              <fo:table-cell padding="1mm">
                <fo:block>
                  <xsl:call-template name="taxCategoryText">
                    <xsl:with-param name="category" select="cac:TaxCategory"/>
                  </xsl:call-template>
                </fo:block>
                <!-- Why a category bears no tax; its code alone where the reason is not written. -->
                <xsl:for-each select="cac:TaxCategory/cbc:TaxExemptionReason[. != '']
                    | cac:TaxCategory/cbc:TaxExemptionReasonCode[. != ''][not(../cbc:TaxExemptionReason[. != ''])]">
                  <fo:block font-size="7pt" color="{$muted}">
                    <xsl:call-template name="breakable"><xsl:with-param name="text" select="string(.)"/></xsl:call-template>
                  </fo:block>
                </xsl:for-each>
              </fo:table-cell>
              <fo:table-cell padding="1mm">
                <fo:block text-align="end">
                  <xsl:call-template name="number">
                    <xsl:with-param name="value" select="(cac:TaxCategory/cbc:Percent | cbc:Percent)[1]"/>
                  </xsl:call-template>
                </fo:block>
              </fo:table-cell>
              <fo:table-cell padding="1mm">
                <fo:block text-align="end">
                  <xsl:call-template name="amount"><xsl:with-param name="value" select="cbc:TaxableAmount"/></xsl:call-template>
                </fo:block>
              </fo:table-cell>
              <fo:table-cell padding="1mm">
                <fo:block text-align="end">
                  <xsl:call-template name="amount"><xsl:with-param name="value" select="cbc:TaxAmount"/></xsl:call-template>
                </fo:block>
              </fo:table-cell>
              <fo:table-cell padding="1mm">
                <fo:block><xsl:call-template name="currencyOf"><xsl:with-param name="amount" select="cbc:TaxAmount"/></xsl:call-template></fo:block>
              </fo:table-cell>
            </fo:table-row>
          </xsl:for-each>
        </fo:table-body>
      </fo:table>
    </xsl:if>
  </xsl:template>

  <xsl:template name="totals">
    <xsl:variable name="totals" select="cac:LegalMonetaryTotal"/>
    <fo:table table-layout="fixed" width="100%" space-after="6mm" keep-together.within-page="always">
      <fo:table-column column-width="proportional-column-width(1)"/>
      <fo:table-column column-width="62mm"/>
      <fo:table-column column-width="34mm"/>
      <fo:table-column column-width="14mm"/>
      <fo:table-body>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="label" select="$l.lineTotal"/>
          <xsl:with-param name="value" select="$totals/cbc:LineExtensionAmount"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="label" select="$l.allowanceTotal"/>
          <xsl:with-param name="value" select="$totals/cbc:AllowanceTotalAmount"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="label" select="$l.chargeTotal"/>
          <xsl:with-param name="value" select="$totals/cbc:ChargeTotalAmount"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="label">
            <xsl:choose>
              <xsl:when test="$taxKind = 'vat'"><xsl:value-of select="$l.taxExclusive"/></xsl:when>
              <xsl:otherwise><xsl:value-of select="$l.taxExclusiveOther"/></xsl:otherwise>
            </xsl:choose>
          </xsl:with-param>
          <xsl:with-param name="value" select="$totals/cbc:TaxExclusiveAmount"/>
        </xsl:call-template>
        <!-- Every tax total, also the one in the tax currency, with its own currency; a repeat
             of an earlier one (same amount, same currency) is not printed twice. -->
        <xsl:for-each select="cac:TaxTotal[not(preceding-sibling::cac:TaxTotal[cbc:TaxAmount = current()/cbc:TaxAmount
            and string(cbc:TaxAmount/@currencyID) = string(current()/cbc:TaxAmount/@currencyID)])]">
          <xsl:call-template name="totalRow">
            <xsl:with-param name="label"><xsl:call-template name="taxAmountLabel"/></xsl:with-param>
            <xsl:with-param name="value" select="cbc:TaxAmount"/>
          </xsl:call-template>
        </xsl:for-each>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="label">
            <xsl:choose>
              <xsl:when test="$taxKind = 'vat'"><xsl:value-of select="$l.taxInclusive"/></xsl:when>
              <xsl:otherwise><xsl:value-of select="$l.taxInclusiveOther"/></xsl:otherwise>
            </xsl:choose>
          </xsl:with-param>
          <xsl:with-param name="value" select="$totals/cbc:TaxInclusiveAmount"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="label" select="$l.prepaid"/>
          <xsl:with-param name="value" select="$totals/cbc:PrepaidAmount"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="label" select="$l.rounding"/>
          <xsl:with-param name="value" select="$totals/cbc:PayableRoundingAmount"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="label" select="$l.payable"/>
          <xsl:with-param name="value" select="$totals/cbc:PayableAmount"/>
          <xsl:with-param name="strong" select="true()"/>
        </xsl:call-template>
      </fo:table-body>
    </fo:table>
  </xsl:template>

  <xsl:template name="totalRow">
    <xsl:param name="label"/>
    <xsl:param name="value"/>
    <xsl:param name="strong" select="false()"/>
    <xsl:if test="string($value) != ''">
      <fo:table-row>
        <xsl:if test="$strong">
          <xsl:attribute name="font-weight">bold</xsl:attribute>
          <xsl:attribute name="font-size">10.5pt</xsl:attribute>
        </xsl:if>
        <fo:table-cell><fo:block/></fo:table-cell>
        <xsl:call-template name="totalCell">
          <xsl:with-param name="strong" select="$strong"/>
          <xsl:with-param name="content" select="string($label)"/>
        </xsl:call-template>
        <xsl:call-template name="totalCell">
          <xsl:with-param name="strong" select="$strong"/>
          <xsl:with-param name="align">end</xsl:with-param>
          <xsl:with-param name="content">
            <xsl:call-template name="amount"><xsl:with-param name="value" select="$value"/></xsl:call-template>
          </xsl:with-param>
        </xsl:call-template>
        <xsl:call-template name="totalCell">
          <xsl:with-param name="strong" select="$strong"/>
          <xsl:with-param name="content">
            <xsl:call-template name="currencyOf"><xsl:with-param name="amount" select="$value"/></xsl:call-template>
          </xsl:with-param>
        </xsl:call-template>
      </fo:table-row>
    </xsl:if>
  </xsl:template>

  <!-- An amount's own currency, else the document's. -->
  <xsl:template name="currencyOf">
    <xsl:param name="amount"/>
    <xsl:choose>
      <xsl:when test="string($amount/@currencyID) != ''"><xsl:value-of select="$amount/@currencyID"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$currency"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="totalCell">
    <xsl:param name="strong"/>
    <xsl:param name="content"/>
    <xsl:param name="align">start</xsl:param>
    <fo:table-cell padding="1mm">
      <xsl:if test="$strong">
        <xsl:attribute name="border-before-style">solid</xsl:attribute>
        <xsl:attribute name="border-before-width">0.8pt</xsl:attribute>
      </xsl:if>
      <fo:block text-align="{$align}"><xsl:value-of select="$content"/></fo:block>
    </fo:table-cell>
  </xsl:template>

  <!-- Whom to pay and how: each means of payment with its reference and account, then the
       terms. -->
  <xsl:template name="payment">
    <xsl:variable name="means" select="cac:PaymentMeans"/>
    <xsl:variable name="terms" select="cac:PaymentTerms/cbc:Note[. != '']"/>
    <xsl:if test="$means or $terms or cac:PayeeParty">
      <fo:block keep-together.within-page="always" space-after="3mm">
        <fo:block font-weight="bold"><xsl:value-of select="$l.payment"/></fo:block>
        <xsl:for-each select="cac:PayeeParty">
          <xsl:call-template name="labelled">
            <xsl:with-param name="label" select="$l.payee"/>
            <xsl:with-param name="value"
                select="(cac:PartyName/cbc:Name | cac:PartyLegalEntity/cbc:RegistrationName | cac:PartyIdentification/cbc:ID)[. != ''][1]"/>
          </xsl:call-template>
        </xsl:for-each>
        <xsl:for-each select="$means">
          <fo:block space-before="1mm">
            <xsl:call-template name="labelled">
              <xsl:with-param name="label" select="$l.paymentMeans"/>
              <xsl:with-param name="value"><xsl:call-template name="meansName"/></xsl:with-param>
            </xsl:call-template>
            <xsl:call-template name="labelled">
              <xsl:with-param name="label" select="$l.paymentReference"/>
              <xsl:with-param name="value" select="(cbc:PaymentID | cbc:InstructionID)[. != ''][1]"/>
            </xsl:call-template>
            <xsl:for-each select="cac:PayeeFinancialAccount">
              <xsl:variable name="account" select="normalize-space(cbc:ID)"/>
              <xsl:call-template name="labelled">
                <xsl:with-param name="label">
                  <xsl:choose>
                    <xsl:when test="translate(cbc:ID/@schemeID, $lower, $upper) = 'IBAN'
                        or (string-length(translate($account, ' ', '')) &gt;= 15
                            and translate(substring($account, 1, 2), $upper, '') = ''
                            and translate(substring($account, 3, 2), '0123456789', '') = '')">
                      <xsl:value-of select="$l.iban"/>
                    </xsl:when>
                    <xsl:otherwise><xsl:value-of select="$l.account"/></xsl:otherwise>
                  </xsl:choose>
                </xsl:with-param>
                <xsl:with-param name="value" select="$account"/>
              </xsl:call-template>
              <xsl:call-template name="labelled">
                <xsl:with-param name="label" select="$l.accountName"/>
                <xsl:with-param name="value" select="cbc:Name"/>
              </xsl:call-template>
              <xsl:call-template name="labelled">
                <xsl:with-param name="label" select="$l.bic"/>
                <xsl:with-param name="value"
                    select="(cac:FinancialInstitutionBranch/cac:FinancialInstitution/cbc:ID
                        | cac:FinancialInstitutionBranch/cbc:ID)[. != ''][1]"/>
              </xsl:call-template>
            </xsl:for-each>
            <xsl:call-template name="labelled">
              <xsl:with-param name="label" select="$l.mandate"/>
              <xsl:with-param name="value" select="cac:PaymentMandate/cbc:ID"/>
            </xsl:call-template>
          </fo:block>
        </xsl:for-each>
        <xsl:if test="$terms">
          <fo:block space-before="1mm" color="{$muted}"><xsl:value-of select="$l.paymentTerms"/></fo:block>
          <xsl:for-each select="$terms">
            <fo:block>
              <xsl:call-template name="breakable"><xsl:with-param name="text" select="string(.)"/></xsl:call-template>
            </fo:block>
          </xsl:for-each>
        </xsl:if>
      </fo:block>
    </xsl:if>
  </xsl:template>

  <!-- The means of payment (UN/CEFACT code list 4461) in words, with its code. -->
  <xsl:template name="meansName">
    <xsl:variable name="code" select="normalize-space(cbc:PaymentMeansCode)"/>
    <xsl:variable name="name">
      <xsl:choose>
        <xsl:when test="$code = '10'"><xsl:value-of select="$l.means10"/></xsl:when>
        <xsl:when test="$code = '20'"><xsl:value-of select="$l.means20"/></xsl:when>
        <xsl:when test="$code = '30'"><xsl:value-of select="$l.means30"/></xsl:when>
        <xsl:when test="$code = '31'"><xsl:value-of select="$l.means31"/></xsl:when>
        <xsl:when test="$code = '42'"><xsl:value-of select="$l.means42"/></xsl:when>
        <xsl:when test="$code = '48'"><xsl:value-of select="$l.means48"/></xsl:when>
        <xsl:when test="$code = '49'"><xsl:value-of select="$l.means49"/></xsl:when>
        <xsl:when test="$code = '57'"><xsl:value-of select="$l.means57"/></xsl:when>
        <xsl:when test="$code = '58'"><xsl:value-of select="$l.means58"/></xsl:when>
        <xsl:when test="$code = '59'"><xsl:value-of select="$l.means59"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="cbc:PaymentMeansCode/@name"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:value-of select="$name"/>
    <xsl:if test="$code != ''">
      <xsl:choose>
        <xsl:when test="$name != ''"> (<xsl:value-of select="$code"/>)</xsl:when>
        <xsl:otherwise><xsl:value-of select="$code"/></xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>

  <xsl:template name="notes">
    <xsl:variable name="notes" select="cbc:Note[. != '']"/>
    <xsl:if test="$notes">
      <fo:block keep-together.within-page="always">
        <fo:block font-weight="bold"><xsl:value-of select="$l.notes"/></fo:block>
        <xsl:for-each select="$notes">
          <fo:block linefeed-treatment="preserve">
            <xsl:call-template name="breakable"><xsl:with-param name="text" select="string(.)"/></xsl:call-template>
          </fo:block>
        </xsl:for-each>
      </fo:block>
    </xsl:if>
  </xsl:template>

  <!-- The number of decimals a value is written with. -->
  <xsl:template name="decimals">
    <xsl:param name="value"/>
    <xsl:value-of select="string-length(substring-after(normalize-space($value), '.'))"/>
  </xsl:template>

  <!-- A number in the language's form with exactly the given decimals; a value that is not a
       plain number stays as written. -->
  <xsl:template name="formatted">
    <xsl:param name="value"/>
    <xsl:param name="decimals"/>
    <xsl:choose>
      <xsl:when test="normalize-space($value) = ''"/>
      <xsl:when test="string(number($value)) = 'NaN'"><xsl:value-of select="$value"/></xsl:when>
      <xsl:otherwise>
        <xsl:variable name="fraction">
          <xsl:if test="$decimals &gt; 0">
            <xsl:value-of select="concat($decimalSeparator, substring('000000000000', 1, $decimals))"/>
          </xsl:if>
        </xsl:variable>
        <xsl:value-of select="format-number($value, concat('#', $groupingSeparator, '##0', $fraction), 'amount')"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Amounts with every decimal the invoice carries, at least two. -->
  <xsl:template name="amount">
    <xsl:param name="value"/>
    <xsl:variable name="decimals">
      <xsl:call-template name="decimals"><xsl:with-param name="value" select="$value"/></xsl:call-template>
    </xsl:variable>
    <xsl:call-template name="formatted">
      <xsl:with-param name="value" select="$value"/>
      <xsl:with-param name="decimals">
        <xsl:choose>
          <xsl:when test="$decimals &lt; 2">2</xsl:when>
          <xsl:when test="$decimals &gt; 12">12</xsl:when>
          <xsl:otherwise><xsl:value-of select="$decimals"/></xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- Quantities and percentages with the decimals they carry, none added. -->
  <xsl:template name="number">
    <xsl:param name="value"/>
    <xsl:variable name="decimals">
      <xsl:call-template name="decimals"><xsl:with-param name="value" select="$value"/></xsl:call-template>
    </xsl:variable>
    <xsl:call-template name="formatted">
      <xsl:with-param name="value" select="$value"/>
      <xsl:with-param name="decimals">
        <xsl:choose>
          <xsl:when test="$decimals &gt; 12">12</xsl:when>
          <xsl:otherwise><xsl:value-of select="$decimals"/></xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- A UBL date (YYYY-MM-DD, perhaps with a time zone) in the language's form; anything else
       stays as written. -->
  <xsl:template name="date">
    <xsl:param name="value"/>
    <xsl:variable name="text" select="normalize-space($value)"/>
    <xsl:variable name="year" select="substring($text, 1, 4)"/>
    <xsl:variable name="month" select="substring($text, 6, 2)"/>
    <xsl:variable name="day" select="substring($text, 9, 2)"/>
    <xsl:choose>
      <xsl:when test="string-length($text) &gt;= 10 and substring($text, 5, 1) = '-' and substring($text, 8, 1) = '-'
          and translate(concat($year, $month, $day), '0123456789', '') = '' and number($month) &gt;= 1 and number($month) &lt;= 12">
        <xsl:call-template name="datePart">
          <xsl:with-param name="pattern" select="$datePattern"/>
          <xsl:with-param name="year" select="$year"/>
          <xsl:with-param name="month" select="$month"/>
          <xsl:with-param name="day" select="$day"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="datePart">
    <xsl:param name="pattern"/>
    <xsl:param name="year"/>
    <xsl:param name="month"/>
    <xsl:param name="day"/>
    <xsl:choose>
      <xsl:when test="contains($pattern, '{')">
        <xsl:value-of select="substring-before($pattern, '{')"/>
        <xsl:variable name="token" select="substring-before(substring-after($pattern, '{'), '}')"/>
        <xsl:choose>
          <xsl:when test="$token = 'yyyy'"><xsl:value-of select="$year"/></xsl:when>
          <xsl:when test="$token = 'mm'"><xsl:value-of select="$month"/></xsl:when>
          <xsl:when test="$token = 'm'"><xsl:value-of select="number($month)"/></xsl:when>
          <xsl:when test="$token = 'dd'"><xsl:value-of select="$day"/></xsl:when>
          <xsl:when test="$token = 'd'"><xsl:value-of select="number($day)"/></xsl:when>
          <xsl:when test="$token = 'month'">
            <xsl:call-template name="word">
              <xsl:with-param name="list" select="concat(normalize-space($l.months), ' ')"/>
              <xsl:with-param name="index" select="number($month)"/>
            </xsl:call-template>
          </xsl:when>
        </xsl:choose>
        <xsl:call-template name="datePart">
          <xsl:with-param name="pattern" select="substring-after(substring-after($pattern, '{'), '}')"/>
          <xsl:with-param name="year" select="$year"/>
          <xsl:with-param name="month" select="$month"/>
          <xsl:with-param name="day" select="$day"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$pattern"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="word">
    <xsl:param name="list"/>
    <xsl:param name="index"/>
    <xsl:choose>
      <xsl:when test="$index &lt;= 1"><xsl:value-of select="substring-before($list, ' ')"/></xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="word">
          <xsl:with-param name="list" select="substring-after($list, ' ')"/>
          <xsl:with-param name="index" select="$index - 1"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The text with a zero-width space after every $piece letters of a longer word, where a
       line may break; it shows nothing and reads back as nothing. -->
  <xsl:template name="breakable">
    <xsl:param name="text"/>
    <xsl:param name="piece" select="$longWord"/>
    <xsl:choose>
      <xsl:when test="string-length($text) &lt;= $piece"><xsl:value-of select="$text"/></xsl:when>
      <xsl:when test="contains($text, ' ')">
        <xsl:call-template name="breakWord">
          <xsl:with-param name="word" select="substring-before($text, ' ')"/>
          <xsl:with-param name="piece" select="$piece"/>
        </xsl:call-template>
        <xsl:text> </xsl:text>
        <xsl:call-template name="breakable">
          <xsl:with-param name="text" select="substring-after($text, ' ')"/>
          <xsl:with-param name="piece" select="$piece"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="breakWord">
          <xsl:with-param name="word" select="$text"/>
          <xsl:with-param name="piece" select="$piece"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="breakWord">
    <xsl:param name="word"/>
    <xsl:param name="piece"/>
    <xsl:choose>
      <xsl:when test="string-length($word) &lt;= $piece"><xsl:value-of select="$word"/></xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="concat(substring($word, 1, $piece), $zeroWidthSpace)"/>
        <xsl:call-template name="breakWord">
          <xsl:with-param name="word" select="substring($word, $piece + 1)"/>
          <xsl:with-param name="piece" select="$piece"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>
