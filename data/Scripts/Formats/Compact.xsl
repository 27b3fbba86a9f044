<?xml version="1.0" encoding="UTF-8"?>
<?qv-fields-lists value="0"?>
<?qv-parent-depth value="1"?>
<?qv-narrative value="0"?>
<!-- Compact: each person as a short card: the name with the lifespan, the parents on one line
     and the events as a list, one line each. Suits pages with many people per page. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:site="urn:site" exclude-result-prefixes="site">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>

  <xsl:template match="/page">
    <xsl:choose>
      <xsl:when test="styles">
        <xsl:call-template name="qv-viewport"/>
        <style>
          .ppe-card { border-bottom: 1px solid #ccc; padding: .5em 0; overflow-wrap: break-word; }
          .ppe-card h3 { margin: 0; font-size: 1.15em; }
          .ppe-card .qv-parents { margin: .2em 0; font-size: .9em; }
          .ppe-card ul { margin: .3em 0 0; padding-left: 1.2em; }
          .ppe-card li { margin: .15em 0; }
        </style>
      </xsl:when>
      <xsl:otherwise>
        <xsl:apply-templates select="ppe"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="ppe">
    <section class="ppe-card" id="i{pref/@id}">
      <h3>
        <xsl:call-template name="qv-html">
          <xsl:with-param name="value" select="pref/n"/>
        </xsl:call-template>
        <xsl:if test="lifespan">
          <xsl:text> </xsl:text>
          <small>
            <xsl:call-template name="qv-html">
              <xsl:with-param name="value" select="lifespan"/>
            </xsl:call-template>
          </small>
        </xsl:if>
      </h3>
      <xsl:if test="parent">
        <p class="qv-parents">
          <xsl:for-each select="parent">
            <xsl:if test="position() &gt; 1">; </xsl:if>
            <xsl:value-of select="v[@t='label']"/>
            <xsl:text>: </xsl:text>
            <xsl:call-template name="qv-person">
              <xsl:with-param name="pref" select="pref"/>
            </xsl:call-template>
          </xsl:for-each>
        </p>
      </xsl:if>
      <xsl:if test="tag-groups/tag-group/tag">
        <ul>
          <xsl:for-each select="tag-groups/tag-group/tag">
            <li>
              <xsl:call-template name="qv-html">
                <xsl:with-param name="value" select="v[@t='sentence']"/>
              </xsl:call-template>
              <xsl:apply-templates select="cref"/>
            </li>
          </xsl:for-each>
        </ul>
      </xsl:if>
      <xsl:call-template name="qv-citations"/>
    </section>
  </xsl:template>
</xsl:stylesheet>
