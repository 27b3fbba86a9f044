<?xml version="1.0" encoding="UTF-8"?>
<?qv-fields-lists value="0"?>
<?qv-parent-depth value="1"?>
<?qv-narrative value="1"?>
<!-- Standard: one article per person with the name as a heading, the lifespan beside it, the
     parents, the life story as paragraphs of sentences, and the footnotes. Single column, so it
     reads the same on a phone and on a wide screen. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:site="urn:site" exclude-result-prefixes="site">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>

  <xsl:template match="/page">
    <xsl:choose>
      <xsl:when test="styles">
        <xsl:call-template name="qv-viewport"/>
        <style>
          .ppe { margin: 0 0 2em; max-width: 42em; overflow-wrap: break-word; }
          .ppe h2 { margin: 0 0 .25em; font-size: 1.4em; }
          .ppe .qv-lifespan { font-weight: normal; font-size: .8em; white-space: nowrap; }
          .ppe .qv-parents { margin: .25em 0 .75em; padding: 0; list-style: none; }
          .ppe .qv-story p { margin: 0 0 .6em; line-height: 1.5; }
          .ppe .qv-citations { font-size: .85em; }
          .ppe .qv-gender { color: #555; font-size: .9em; margin: 0; }
        </style>
      </xsl:when>
      <xsl:otherwise>
        <xsl:apply-templates select="ppe"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="ppe">
    <article class="ppe" id="i{pref/@id}">
      <h2>
        <xsl:call-template name="qv-html">
          <xsl:with-param name="value" select="pref/n"/>
        </xsl:call-template>
        <xsl:if test="lifespan">
          <xsl:text> </xsl:text>
          <span class="qv-lifespan">
            <xsl:call-template name="qv-html">
              <xsl:with-param name="value" select="lifespan"/>
            </xsl:call-template>
          </span>
        </xsl:if>
      </h2>
      <xsl:if test="pref/gender">
        <p class="qv-gender"><xsl:value-of select="pref/gender"/></p>
      </xsl:if>
      <xsl:if test="parent">
        <ul class="qv-parents">
          <xsl:for-each select="parent">
            <li>
              <xsl:value-of select="v[@t='label']"/>
              <xsl:text>: </xsl:text>
              <xsl:call-template name="qv-person">
                <xsl:with-param name="pref" select="pref"/>
              </xsl:call-template>
              <xsl:if test="lifespan">
                <xsl:text> </xsl:text>
                <xsl:call-template name="qv-html">
                  <xsl:with-param name="value" select="lifespan"/>
                </xsl:call-template>
              </xsl:if>
              <xsl:apply-templates select="cref"/>
            </li>
          </xsl:for-each>
        </ul>
      </xsl:if>
      <xsl:for-each select="tag-groups/tag-group[tag]">
        <div class="qv-story">
          <xsl:for-each select="tag">
            <p class="qv-{@t}">
              <xsl:call-template name="qv-html">
                <xsl:with-param name="value" select="v[@t='sentence']"/>
              </xsl:call-template>
              <xsl:apply-templates select="cref"/>
            </p>
          </xsl:for-each>
        </div>
      </xsl:for-each>
      <xsl:call-template name="qv-citations"/>
    </article>
  </xsl:template>
</xsl:stylesheet>
