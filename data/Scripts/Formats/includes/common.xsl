<?xml version="1.0" encoding="UTF-8"?>
<!-- Shared parts of the person-entry formats. Every format imports this file, so its templates
     have the lowest import precedence: a format overrides any of them by defining a template of
     the same name or match. Values in the person-entry XML are HTML fragments; they are copied
     into the page as they are. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <!-- An HTML value of the entry, copied as markup. -->
  <xsl:template name="qv-html">
    <xsl:param name="value" select="."/>
    <xsl:value-of select="$value" disable-output-escaping="yes"/>
  </xsl:template>

  <!-- A person named by a reference-form pref: the name linked to the entry when it has one. -->
  <xsl:template name="qv-person">
    <xsl:param name="pref" select="."/>
    <xsl:choose>
      <xsl:when test="$pref/href">
        <a href="{$pref/href}">
          <xsl:call-template name="qv-html">
            <xsl:with-param name="value" select="$pref/n"/>
          </xsl:call-template>
        </a>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="qv-html">
          <xsl:with-param name="value" select="$pref/n"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
    <xsl:if test="$pref/children">
      <xsl:text> </xsl:text>
      <span class="qv-children"><xsl:value-of select="$pref/children"/></span>
    </xsl:if>
  </xsl:template>

  <!-- Footnote references and footnotes; anchors carry the subject's ID when there is one. -->
  <xsl:template name="qv-footnote-id">
    <xsl:param name="cite" select="."/>
    <xsl:text>c</xsl:text>
    <xsl:if test="$cite/@p"><xsl:value-of select="$cite/@p"/>-</xsl:if>
    <xsl:value-of select="$cite/@n"/>
  </xsl:template>

  <xsl:template match="cref">
    <sup class="qv-cref">
      <a>
        <xsl:attribute name="href">
          <xsl:text>#</xsl:text>
          <xsl:call-template name="qv-footnote-id"/>
        </xsl:attribute>
        <xsl:value-of select="@n"/>
      </a>
    </sup>
  </xsl:template>

  <xsl:template name="qv-citations">
    <xsl:if test="cit">
      <ol class="qv-citations">
        <xsl:for-each select="cit">
          <li>
            <xsl:attribute name="id">
              <xsl:call-template name="qv-footnote-id"/>
            </xsl:attribute>
            <xsl:call-template name="qv-html">
              <xsl:with-param name="value" select="text()"/>
            </xsl:call-template>
          </li>
        </xsl:for-each>
      </ol>
    </xsl:if>
  </xsl:template>

  <!-- The styles document: the head text of every person page. -->
  <xsl:template name="qv-viewport">
    <meta name="viewport" content="width=device-width, initial-scale=1"/>
  </xsl:template>

  <!-- Sections and elements a format does not handle leave no text behind. -->
  <xsl:template match="text()"/>
</xsl:stylesheet>
