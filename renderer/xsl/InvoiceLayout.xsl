<?xml version="1.0" encoding="UTF-8"?>
<!--
  The invoice layout shared by every language: a UBL 2.0 or 2.1 Invoice to XSL-FO, laid out
  after the UN Layout Key (A4; seller at the top, buyer in the address field, the invoice's
  references beside it, then lines, tax breakdown, totals and notes).

  It holds no text of its own: the stylesheet of each language imports it and defines every
  label variable (l.*), the decimal format "amount" and the matching pattern $amountPattern.
-->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:fo="http://www.w3.org/1999/XSL/Format"
    xmlns:inv="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"
    xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
    xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"
    exclude-result-prefixes="inv cac cbc">

  <xsl:output method="xml" encoding="UTF-8" indent="no"/>

  <!-- DejaVu Sans carries the letters of all fourteen languages; the renderer embeds it. -->
  <xsl:variable name="font">DejaVu Sans</xsl:variable>
  <xsl:variable name="rule">0.4pt solid #808080</xsl:variable>

  <xsl:template match="/">
    <xsl:choose>
      <xsl:when test="inv:Invoice">
        <xsl:apply-templates select="inv:Invoice"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:message terminate="yes">The input is not a UBL Invoice document.</xsl:message>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="inv:Invoice">
    <fo:root font-family="{$font}" font-size="9pt" line-height="1.25">
      <fo:layout-master-set>
        <fo:simple-page-master master-name="A4" page-width="210mm" page-height="297mm"
            margin-top="12mm" margin-bottom="10mm" margin-left="20mm" margin-right="15mm">
          <fo:region-body margin-bottom="12mm"/>
          <fo:region-after extent="8mm"/>
        </fo:simple-page-master>
      </fo:layout-master-set>
      <fo:page-sequence master-reference="A4">
        <fo:static-content flow-name="xsl-region-after">
          <fo:block text-align="end" font-size="7.5pt" color="#606060">
            <xsl:value-of select="$l.invoice"/>
            <xsl:text> </xsl:text>
            <xsl:value-of select="cbc:ID"/>
            <xsl:text> · </xsl:text>
            <xsl:value-of select="$l.page"/>
            <xsl:text> </xsl:text>
            <fo:page-number/>
          </fo:block>
        </fo:static-content>
        <fo:flow flow-name="xsl-region-body">
          <xsl:call-template name="heading"/>
          <xsl:call-template name="addressAndReferences"/>
          <xsl:call-template name="delivery"/>
          <xsl:call-template name="lines"/>
          <xsl:call-template name="taxBreakdown"/>
          <xsl:call-template name="totals"/>
          <xsl:call-template name="paymentAndNotes"/>
        </fo:flow>
      </fo:page-sequence>
    </fo:root>
  </xsl:template>

  <!-- Seller at the top left, the document title at the top right. -->
  <xsl:template name="heading">
    <fo:table table-layout="fixed" width="100%" space-after="8mm">
      <fo:table-column column-width="60%"/>
      <fo:table-column column-width="40%"/>
      <fo:table-body>
        <fo:table-row>
          <fo:table-cell>
            <fo:block font-size="7.5pt" color="#606060"><xsl:value-of select="$l.seller"/></fo:block>
            <xsl:apply-templates select="cac:AccountingSupplierParty/cac:Party" mode="party">
              <xsl:with-param name="details" select="true()"/>
            </xsl:apply-templates>
          </fo:table-cell>
          <fo:table-cell>
            <fo:block text-align="end" font-size="20pt" font-weight="bold">
              <xsl:value-of select="$l.invoice"/>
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
            <fo:block font-size="7.5pt" color="#606060"><xsl:value-of select="$l.buyer"/></fo:block>
            <fo:block-container border="{$rule}" padding="2mm" min-height="28mm">
              <xsl:apply-templates select="cac:AccountingCustomerParty/cac:Party" mode="party">
                <xsl:with-param name="details" select="true()"/>
              </xsl:apply-templates>
            </fo:block-container>
          </fo:table-cell>
          <fo:table-cell>
            <fo:table table-layout="fixed" width="100%">
              <fo:table-column column-width="50%"/>
              <fo:table-column column-width="50%"/>
              <fo:table-body>
                <xsl:call-template name="reference">
                  <xsl:with-param name="label" select="$l.invoiceNumber"/>
                  <xsl:with-param name="value" select="cbc:ID"/>
                  <xsl:with-param name="strong" select="true()"/>
                </xsl:call-template>
                <xsl:call-template name="reference">
                  <xsl:with-param name="label" select="$l.issueDate"/>
                  <xsl:with-param name="value" select="cbc:IssueDate"/>
                </xsl:call-template>
                <xsl:call-template name="reference">
                  <xsl:with-param name="label" select="$l.taxPointDate"/>
                  <xsl:with-param name="value" select="cbc:TaxPointDate"/>
                </xsl:call-template>
                <xsl:call-template name="reference">
                  <xsl:with-param name="label" select="$l.dueDate"/>
                  <xsl:with-param name="value" select="(cbc:DueDate | cac:PaymentMeans/cbc:PaymentDueDate)[1]"/>
                </xsl:call-template>
                <xsl:call-template name="reference">
                  <xsl:with-param name="label" select="$l.orderReference"/>
                  <xsl:with-param name="value" select="cac:OrderReference/cbc:ID"/>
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

  <xsl:variable name="currency"
      select="(/inv:Invoice/cbc:DocumentCurrencyCode | /inv:Invoice/cac:LegalMonetaryTotal/cbc:PayableAmount/@currencyID)[1]"/>

  <xsl:template name="reference">
    <xsl:param name="label"/>
    <xsl:param name="value"/>
    <xsl:param name="strong" select="false()"/>
    <xsl:if test="string($value) != ''">
      <fo:table-row>
        <fo:table-cell><fo:block color="#606060"><xsl:value-of select="$label"/></fo:block></fo:table-cell>
        <fo:table-cell>
          <fo:block>
            <xsl:if test="$strong"><xsl:attribute name="font-weight">bold</xsl:attribute></xsl:if>
            <xsl:value-of select="$value"/>
          </fo:block>
        </fo:table-cell>
      </fo:table-row>
    </xsl:if>
  </xsl:template>

  <xsl:template match="cac:Party" mode="party">
    <xsl:param name="details" select="false()"/>
    <fo:block font-weight="bold" font-size="10pt">
      <xsl:choose>
        <xsl:when test="cac:PartyName/cbc:Name"><xsl:value-of select="cac:PartyName[1]/cbc:Name"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="cac:PartyIdentification[1]/cbc:ID"/></xsl:otherwise>
      </xsl:choose>
    </fo:block>
    <xsl:apply-templates select="cac:PostalAddress"/>
    <xsl:if test="$details">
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
    </xsl:if>
  </xsl:template>

  <xsl:template name="labelled">
    <xsl:param name="label"/>
    <xsl:param name="value"/>
    <xsl:if test="string($value) != ''">
      <fo:block>
        <fo:inline color="#606060"><xsl:value-of select="$label"/>: </fo:inline>
        <xsl:value-of select="$value"/>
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
    <xsl:if test="cbc:PostalZone != '' or cbc:CityName != ''">
      <fo:block>
        <xsl:value-of select="cbc:PostalZone"/>
        <xsl:if test="cbc:PostalZone != '' and cbc:CityName != ''"><xsl:text> </xsl:text></xsl:if>
        <xsl:value-of select="cbc:CityName"/>
      </fo:block>
    </xsl:if>
    <xsl:if test="cbc:CountrySubentity != ''">
      <fo:block><xsl:value-of select="cbc:CountrySubentity"/></fo:block>
    </xsl:if>
    <xsl:if test="cac:Country/cbc:Name != '' or cac:Country/cbc:IdentificationCode != ''">
      <fo:block>
        <xsl:value-of select="(cac:Country/cbc:Name | cac:Country/cbc:IdentificationCode)[1]"/>
      </fo:block>
    </xsl:if>
  </xsl:template>

  <xsl:template name="delivery">
    <xsl:variable name="address"
        select="(cac:Delivery/cac:DeliveryAddress | cac:Delivery/cac:DeliveryLocation/cac:Address)[1]"/>
    <xsl:if test="$address">
      <fo:block keep-together.within-page="always" space-after="5mm">
        <fo:block font-size="7.5pt" color="#606060"><xsl:value-of select="$l.deliveryAddress"/></fo:block>
        <xsl:apply-templates select="$address"/>
      </fo:block>
    </xsl:if>
  </xsl:template>

  <xsl:template name="lines">
    <fo:table table-layout="fixed" width="100%" space-after="4mm" border-after-style="solid"
        border-after-width="0.4pt" border-after-color="#808080">
      <fo:table-column column-width="8mm"/>
      <fo:table-column column-width="32mm"/>
      <fo:table-column column-width="proportional-column-width(1)"/>
      <fo:table-column column-width="17mm"/>
      <fo:table-column column-width="15mm"/>
      <fo:table-column column-width="20mm"/>
      <fo:table-column column-width="22mm"/>
      <fo:table-column column-width="13mm"/>
      <fo:table-header font-weight="bold" font-size="8pt" background-color="#E8E8E8">
        <fo:table-row>
          <xsl:call-template name="headCell"><xsl:with-param name="text" select="$l.lineNumber"/></xsl:call-template>
          <xsl:call-template name="headCell"><xsl:with-param name="text" select="$l.item"/></xsl:call-template>
          <xsl:call-template name="headCell"><xsl:with-param name="text" select="$l.description"/></xsl:call-template>
          <xsl:call-template name="headCell">
            <xsl:with-param name="text" select="$l.quantity"/>
            <xsl:with-param name="align">end</xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="headCell"><xsl:with-param name="text" select="$l.unit"/></xsl:call-template>
          <xsl:call-template name="headCell">
            <xsl:with-param name="text" select="$l.price"/>
            <xsl:with-param name="align">end</xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="headCell">
            <xsl:with-param name="text" select="$l.lineAmount"/>
            <xsl:with-param name="align">end</xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="headCell">
            <xsl:with-param name="text" select="$l.taxRate"/>
            <xsl:with-param name="align">end</xsl:with-param>
          </xsl:call-template>
        </fo:table-row>
      </fo:table-header>
      <fo:table-body>
        <xsl:apply-templates select="cac:InvoiceLine"/>
        <xsl:if test="not(cac:InvoiceLine)">
          <fo:table-row><fo:table-cell number-columns-spanned="8"><fo:block/></fo:table-cell></fo:table-row>
        </xsl:if>
      </fo:table-body>
    </fo:table>
  </xsl:template>

  <xsl:template name="headCell">
    <xsl:param name="text"/>
    <xsl:param name="align">start</xsl:param>
    <fo:table-cell padding="1mm">
      <fo:block text-align="{$align}"><xsl:value-of select="$text"/></fo:block>
    </fo:table-cell>
  </xsl:template>

  <xsl:template match="cac:InvoiceLine">
    <fo:table-row keep-together.within-page="always">
      <fo:table-cell padding="1mm"><fo:block><xsl:value-of select="cbc:ID"/></fo:block></fo:table-cell>
      <fo:table-cell padding="1mm">
        <fo:block>
          <xsl:value-of select="(cac:Item/cbc:Name | cac:Item/cac:SellersItemIdentification/cbc:ID)[1]"/>
        </fo:block>
      </fo:table-cell>
      <fo:table-cell padding="1mm">
        <fo:block>
          <xsl:value-of select="cac:Item/cbc:Description"/>
        </fo:block>
        <xsl:for-each select="cbc:Note[. != '']">
          <fo:block font-size="7.5pt" color="#606060"><xsl:value-of select="."/></fo:block>
        </xsl:for-each>
      </fo:table-cell>
      <fo:table-cell padding="1mm">
        <fo:block text-align="end"><xsl:value-of select="cbc:InvoicedQuantity"/></fo:block>
      </fo:table-cell>
      <fo:table-cell padding="1mm">
        <fo:block><xsl:value-of select="cbc:InvoicedQuantity/@unitCode"/></fo:block>
      </fo:table-cell>
      <fo:table-cell padding="1mm">
        <fo:block text-align="end">
          <xsl:call-template name="amount"><xsl:with-param name="value" select="cac:Price/cbc:PriceAmount"/></xsl:call-template>
        </fo:block>
      </fo:table-cell>
      <fo:table-cell padding="1mm">
        <fo:block text-align="end">
          <xsl:call-template name="amount"><xsl:with-param name="value" select="cbc:LineExtensionAmount"/></xsl:call-template>
        </fo:block>
      </fo:table-cell>
      <fo:table-cell padding="1mm">
        <fo:block text-align="end">
          <xsl:value-of select="(cac:Item/cac:ClassifiedTaxCategory/cbc:Percent
              | cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:Percent
              | cac:TaxTotal/cac:TaxSubtotal/cbc:Percent)[1]"/>
        </fo:block>
      </fo:table-cell>
    </fo:table-row>
  </xsl:template>

  <xsl:template name="taxBreakdown">
    <xsl:if test="cac:TaxTotal/cac:TaxSubtotal">
      <fo:block font-weight="bold" space-after="1mm" keep-with-next.within-page="always">
        <xsl:value-of select="$l.taxBreakdown"/>
      </fo:block>
      <fo:table table-layout="fixed" width="110mm" space-after="4mm">
        <fo:table-column column-width="30mm"/>
        <fo:table-column column-width="16mm"/>
        <fo:table-column column-width="32mm"/>
        <fo:table-column column-width="32mm"/>
        <fo:table-header color="#606060">
          <fo:table-row>
            <xsl:call-template name="headCell"><xsl:with-param name="text" select="$l.taxCategory"/></xsl:call-template>
            <xsl:call-template name="headCell">
              <xsl:with-param name="text" select="$l.taxRate"/>
              <xsl:with-param name="align">end</xsl:with-param>
            </xsl:call-template>
            <xsl:call-template name="headCell">
              <xsl:with-param name="text" select="$l.taxableAmount"/>
              <xsl:with-param name="align">end</xsl:with-param>
            </xsl:call-template>
            <xsl:call-template name="headCell">
              <xsl:with-param name="text" select="$l.taxAmount"/>
              <xsl:with-param name="align">end</xsl:with-param>
            </xsl:call-template>
          </fo:table-row>
        </fo:table-header>
        <fo:table-body>
          <xsl:for-each select="cac:TaxTotal/cac:TaxSubtotal">
            <fo:table-row>
              <fo:table-cell padding="1mm">
                <fo:block>
                  <xsl:value-of select="cac:TaxCategory/cbc:ID"/>
                  <xsl:if test="cac:TaxCategory/cac:TaxScheme/cbc:ID != ''">
                    <xsl:text> (</xsl:text>
                    <xsl:value-of select="cac:TaxCategory/cac:TaxScheme/cbc:ID"/>
                    <xsl:text>)</xsl:text>
                  </xsl:if>
                </fo:block>
              </fo:table-cell>
              <fo:table-cell padding="1mm">
                <fo:block text-align="end">
                  <xsl:value-of select="(cac:TaxCategory/cbc:Percent | cbc:Percent)[1]"/>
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
      <fo:table-column column-width="45mm"/>
      <fo:table-column column-width="32mm"/>
      <fo:table-body>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="label" select="$l.lineTotal"/>
          <xsl:with-param name="value" select="$totals/cbc:LineExtensionAmount"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="label" select="$l.taxExclusive"/>
          <xsl:with-param name="value" select="$totals/cbc:TaxExclusiveAmount"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="label" select="$l.taxAmount"/>
          <xsl:with-param name="value" select="cac:TaxTotal[1]/cbc:TaxAmount"/>
        </xsl:call-template>
        <xsl:call-template name="totalRow">
          <xsl:with-param name="label" select="$l.taxInclusive"/>
          <xsl:with-param name="value" select="$totals/cbc:TaxInclusiveAmount"/>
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
        <fo:table-cell padding="1mm">
          <xsl:if test="$strong">
            <xsl:attribute name="border-before-style">solid</xsl:attribute>
            <xsl:attribute name="border-before-width">0.8pt</xsl:attribute>
          </xsl:if>
          <fo:block><xsl:value-of select="$label"/></fo:block>
        </fo:table-cell>
        <fo:table-cell padding="1mm">
          <xsl:if test="$strong">
            <xsl:attribute name="border-before-style">solid</xsl:attribute>
            <xsl:attribute name="border-before-width">0.8pt</xsl:attribute>
          </xsl:if>
          <fo:block text-align="end">
            <xsl:call-template name="amount"><xsl:with-param name="value" select="$value"/></xsl:call-template>
            <xsl:text> </xsl:text>
            <xsl:value-of select="($value/@currencyID | $currency)[1]"/>
          </fo:block>
        </fo:table-cell>
      </fo:table-row>
    </xsl:if>
  </xsl:template>

  <xsl:template name="paymentAndNotes">
    <xsl:variable name="terms" select="cac:PaymentTerms/cbc:Note[. != '']"/>
    <xsl:if test="$terms">
      <fo:block keep-together.within-page="always" space-after="3mm">
        <fo:block font-weight="bold"><xsl:value-of select="$l.paymentTerms"/></fo:block>
        <xsl:for-each select="$terms"><fo:block><xsl:value-of select="."/></fo:block></xsl:for-each>
      </fo:block>
    </xsl:if>
    <xsl:variable name="notes" select="cbc:Note[. != '']"/>
    <xsl:if test="$notes">
      <fo:block keep-together.within-page="always">
        <fo:block font-weight="bold"><xsl:value-of select="$l.notes"/></fo:block>
        <xsl:for-each select="$notes">
          <fo:block linefeed-treatment="preserve"><xsl:value-of select="."/></fo:block>
        </xsl:for-each>
      </fo:block>
    </xsl:if>
  </xsl:template>

  <!-- Amounts in the language's own number format; a value that is not a number stays as written. -->
  <xsl:template name="amount">
    <xsl:param name="value"/>
    <xsl:choose>
      <xsl:when test="string($value) = ''"/>
      <xsl:when test="string(number($value)) = 'NaN'"><xsl:value-of select="$value"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="format-number($value, $amountPattern, 'amount')"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>
