<?xml version="1.0" encoding="UTF-8"?>
<!-- Brings a DNA result into the marker order of another test of the catalogue beside this
     file. The input is a "document" holding one "test-result" whose "ref" names the result's
     test and "to" the wanted test; its "mv" elements hold the values by "seq". The output is
     the same result with one "mv" per marker of the wanted test, in that test's order: the
     value of the same marker (by "mkid") in the result, or "0" when the result lacks it. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>

  <xsl:variable name="catalogue" select="document('dna-tests.xml')"/>

  <xsl:template match="/">
    <document>
      <xsl:apply-templates select="document/test-result"/>
    </document>
  </xsl:template>

  <xsl:template match="test-result">
    <xsl:variable name="result" select="."/>
    <xsl:variable name="from" select="$catalogue//test-definition[@id = $result/@ref][1]"/>
    <xsl:variable name="to" select="$catalogue//test-definition[@id = $result/@to][1]"/>
    <test-result id="{@id}" ref="{@to}">
      <xsl:for-each select="$to/mr">
        <xsl:variable name="seq" select="$from/mr[@mkid = current()/@mkid][1]/@seq"/>
        <xsl:variable name="value" select="$result/mv[@seq = $seq][1]"/>
        <mv seq="{position()}">
          <xsl:choose>
            <xsl:when test="$seq and $value"><xsl:value-of select="$value"/></xsl:when>
            <xsl:otherwise>0</xsl:otherwise>
          </xsl:choose>
        </mv>
      </xsl:for-each>
      <xsl:copy-of select="comment | field"/>
    </test-result>
  </xsl:template>
</xsl:stylesheet>
