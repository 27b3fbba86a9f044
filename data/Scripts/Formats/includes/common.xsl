<?xml version="1.0" encoding="UTF-8"?>
<!-- Shared parts of the person-entry formats. Every format imports this file, so its templates
     have the lowest import precedence: a format overrides any of them by defining a template of
     the same name or match. Values in the person-entry XML are HTML fragments; they are copied
     into the page as they are. Attribute values are plain text and are escaped as usual. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:site="urn:site" exclude-result-prefixes="site">

  <!-- Words the site's strings do not give: English, unless the format's data file (the .xml
       file beside the format, which every page carries) holds them in another language as
       <qv-words><family>..</family><children>..</children><children-of>..</children-of>
       <and>..</and><has-children>..</has-children></qv-words>. -->
  <xsl:variable name="qv-words" select="/page/qv-words"/>

  <xsl:template name="qv-word">
    <xsl:param name="name"/>
    <xsl:param name="default"/>
    <xsl:variable name="word" select="$qv-words/*[local-name() = $name]"/>
    <xsl:choose>
      <xsl:when test="normalize-space($word) != ''"><xsl:value-of select="$word"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$default"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A site string (section and property name), or the default when the site gives none or
       the transform runs without the site object. -->
  <xsl:template name="qv-site-string">
    <xsl:param name="name"/>
    <xsl:param name="default"/>
    <xsl:variable name="value">
      <xsl:if test="function-available('site:GetValue')">
        <xsl:value-of select="site:GetValue($name)"/>
      </xsl:if>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="normalize-space($value) != ''"><xsl:value-of select="$value"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$default"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The site's settings a page uses, read once for the page: each look-up scans the site
       file's section, and a page shows them for every family and button. -->
  <xsl:variable name="qv-heading-format">
    <xsl:choose>
      <xsl:when test="function-available('site:GetHeadingFormat')">
        <xsl:value-of select="site:GetHeadingFormat()"/>
      </xsl:when>
      <xsl:otherwise>0</xsl:otherwise>
    </xsl:choose>
  </xsl:variable>
  <xsl:variable name="qv-parents-text">
    <xsl:if test="function-available('site:GetValue')">
      <xsl:value-of select="site:GetValue('People Strings.Parents')"/>
    </xsl:if>
  </xsl:variable>
  <xsl:variable name="qv-children-text">
    <xsl:call-template name="qv-site-string">
      <xsl:with-param name="name" select="'People Strings.Children'"/>
      <xsl:with-param name="default">
        <xsl:call-template name="qv-word">
          <xsl:with-param name="name" select="'children'"/>
          <xsl:with-param name="default" select="'Children'"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:variable>
  <xsl:variable name="qv-family-text">
    <xsl:call-template name="qv-site-string">
      <xsl:with-param name="name" select="'People Strings.Family'"/>
      <xsl:with-param name="default">
        <xsl:call-template name="qv-word">
          <xsl:with-param name="name" select="'family'"/>
          <xsl:with-param name="default" select="'Family'"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:variable>
  <xsl:variable name="qv-fex-button-text">
    <xsl:call-template name="qv-site-string">
      <xsl:with-param name="name" select="'Family Explorer Strings.Button Text'"/>
      <xsl:with-param name="default" select="'Family'"/>
    </xsl:call-template>
  </xsl:variable>
  <xsl:variable name="qv-dp-button-text">
    <xsl:call-template name="qv-site-string">
      <xsl:with-param name="name" select="'Interactive Pedigree Strings.Button Text'"/>
      <xsl:with-param name="default" select="'Pedigree'"/>
    </xsl:call-template>
  </xsl:variable>

  <!-- An HTML value of the entry, copied as markup. -->
  <xsl:template name="qv-html">
    <xsl:param name="value" select="."/>
    <xsl:value-of select="$value" disable-output-escaping="yes"/>
  </xsl:template>

  <!-- Flag icons of a pref at one location: "b" before the name, "a" after it. -->
  <xsl:template name="qv-flag-icons">
    <xsl:param name="pref" select="."/>
    <xsl:param name="loc"/>
    <xsl:for-each select="$pref/flagicon[@loc = $loc]">
      <xsl:if test="$loc = 'a'"><xsl:text> </xsl:text></xsl:if>
      <span class="qv-flag">
        <xsl:call-template name="qv-html"/>
      </span>
      <xsl:if test="$loc = 'b'"><xsl:text> </xsl:text></xsl:if>
    </xsl:for-each>
  </xsl:template>

  <!-- A person named by a reference-form pref: the name linked to the entry when it has one. -->
  <xsl:template name="qv-person">
    <xsl:param name="pref" select="."/>
    <xsl:call-template name="qv-flag-icons">
      <xsl:with-param name="pref" select="$pref"/>
      <xsl:with-param name="loc" select="'b'"/>
    </xsl:call-template>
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
    <xsl:if test="$pref/role">
      <xsl:text> (</xsl:text>
      <xsl:value-of select="$pref/role"/>
      <xsl:text>)</xsl:text>
    </xsl:if>
    <xsl:call-template name="qv-flag-icons">
      <xsl:with-param name="pref" select="$pref"/>
      <xsl:with-param name="loc" select="'a'"/>
    </xsl:call-template>
    <!-- The children marker is a sign for the eye; a screen reader reads the words. -->
    <xsl:if test="$pref/children">
      <xsl:text> </xsl:text>
      <span class="qv-children">
        <span aria-hidden="true"><xsl:value-of select="$pref/children"/></span>
        <span class="qv-sr">
          <xsl:text>(</xsl:text>
          <xsl:call-template name="qv-word">
            <xsl:with-param name="name" select="'has-children'"/>
            <xsl:with-param name="default" select="'has children'"/>
          </xsl:call-template>
          <xsl:text>)</xsl:text>
        </span>
      </span>
    </xsl:if>
  </xsl:template>

  <!-- A relative (parent, partner, child): the person, the lifespan, the memo and the
       footnote references. -->
  <xsl:template name="qv-relative">
    <xsl:call-template name="qv-person">
      <xsl:with-param name="pref" select="pref"/>
    </xsl:call-template>
    <xsl:if test="lifespan">
      <xsl:text> </xsl:text>
      <span class="qv-lifespan">
        <xsl:call-template name="qv-html">
          <xsl:with-param name="value" select="lifespan"/>
        </xsl:call-template>
      </span>
    </xsl:if>
    <xsl:apply-templates select="cref"/>
    <xsl:if test="v[@t='memo']">
      <xsl:text> </xsl:text>
      <span class="qv-memo">
        <xsl:call-template name="qv-html">
          <xsl:with-param name="value" select="v[@t='memo']"/>
        </xsl:call-template>
      </span>
    </xsl:if>
  </xsl:template>

  <!-- Footnote references and footnotes; anchors carry the subject's ID when there is one,
       as "c7.2", the form the citation marks inside sentences link to. -->
  <xsl:template name="qv-footnote-id">
    <xsl:param name="cite" select="."/>
    <xsl:text>c</xsl:text>
    <xsl:if test="$cite/@p"><xsl:value-of select="$cite/@p"/>.</xsl:if>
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
              <xsl:with-param name="value" select="text()[1]"/>
            </xsl:call-template>
            <xsl:call-template name="qv-exhibits"/>
          </li>
        </xsl:for-each>
      </ol>
    </xsl:if>
  </xsl:template>

  <!-- Exhibits: the finished markup when the entry carries it, else the caption or name. -->
  <xsl:template name="qv-exhibits">
    <xsl:if test="exhibit">
      <div class="qv-exhibits">
        <xsl:apply-templates select="exhibit"/>
      </div>
    </xsl:if>
  </xsl:template>

  <xsl:template match="exhibit">
    <div class="qv-exhibit qv-{@type}">
      <xsl:choose>
        <xsl:when test="normalize-space(text()[normalize-space()])">
          <xsl:call-template name="qv-html">
            <xsl:with-param name="value" select="text()[normalize-space()][1]"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="v[@t='caption']">
          <xsl:call-template name="qv-html">
            <xsl:with-param name="value" select="v[@t='caption']"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="v[@t='name']"/></xsl:otherwise>
      </xsl:choose>
    </div>
  </xsl:template>

  <!-- The entry's parts in the order of its sections; an entry without sections (older or
       text output) keeps the fixed order. The context is the ppe element. -->
  <xsl:template name="qv-entry-parts">
    <xsl:choose>
      <xsl:when test="s">
        <xsl:apply-templates select="s" mode="qv-section"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="qv-subject-name"/>
        <xsl:call-template name="qv-subject-line"/>
        <xsl:call-template name="qv-exhibits"/>
        <xsl:call-template name="qv-parents"/>
        <xsl:apply-templates select="tag-groups/tag-group"/>
        <xsl:apply-templates select="family"/>
        <xsl:apply-templates select="fex | dp"/>
        <xsl:call-template name="qv-citations"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- One section by its type, chosen in one template: a pattern per type would test every
       type's predicate for every section of every page. Markers of parts this program does
       not write, and unknown sections, leave nothing. Formats may still override a type with
       a template of their own, such as match="s[@t='fs']" mode="qv-section". -->
  <xsl:template match="s" mode="qv-section">
    <xsl:choose>
      <xsl:when test="@t='sn'">
        <xsl:for-each select="..">
          <xsl:call-template name="qv-subject-name"/>
        </xsl:for-each>
      </xsl:when>
      <xsl:when test="@t='ls'">
        <xsl:for-each select="..">
          <xsl:call-template name="qv-subject-line"/>
        </xsl:for-each>
      </xsl:when>
      <xsl:when test="@t='pe'">
        <xsl:for-each select="..">
          <xsl:call-template name="qv-exhibits"/>
        </xsl:for-each>
      </xsl:when>
      <xsl:when test="@t='ps'">
        <xsl:for-each select="..">
          <xsl:call-template name="qv-parents"/>
        </xsl:for-each>
      </xsl:when>
      <!-- A tag group item: its tag-group elements, wherever its run of groups put them. The
           person exhibits go with the group that carries them when no section places them. -->
      <xsl:when test="@t='tg'">
        <xsl:variable name="ref" select="@ref"/>
        <xsl:if test="not(../s[@t='pe']) and ../tag-groups[@pe='1' and @id=$ref]">
          <xsl:for-each select="..">
            <xsl:call-template name="qv-exhibits"/>
          </xsl:for-each>
        </xsl:if>
        <xsl:apply-templates select="../tag-groups/tag-group[@gid=$ref]"/>
      </xsl:when>
      <xsl:when test="@t='fs'">
        <xsl:apply-templates select="../family"/>
      </xsl:when>
      <xsl:when test="@t='fex'">
        <xsl:apply-templates select="../fex"/>
      </xsl:when>
      <xsl:when test="@t='dp'">
        <xsl:apply-templates select="../dp"/>
      </xsl:when>
      <xsl:when test="@t='cs'">
        <xsl:for-each select="..">
          <xsl:call-template name="qv-citations"/>
        </xsl:for-each>
      </xsl:when>
      <!-- Text and clear sections hold their finished HTML. -->
      <xsl:when test="@t='lit' or @t='clr'">
        <xsl:call-template name="qv-html"/>
      </xsl:when>
      <!-- A group of field and list sections. -->
      <xsl:when test="@t='flg'">
        <div class="qv-fields">
          <xsl:apply-templates select="field | list" mode="qv-section"/>
        </div>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="field" mode="qv-section">
    <p class="qv-field qv-{@t}">
      <xsl:if test="v[@t='label']">
        <span class="qv-label"><xsl:value-of select="v[@t='label']"/></span>
        <xsl:text>: </xsl:text>
      </xsl:if>
      <xsl:value-of select="v[@t='date']"/>
      <xsl:if test="v[@t='date'] and v[@t='memo']"><xsl:text> </xsl:text></xsl:if>
      <xsl:call-template name="qv-html">
        <xsl:with-param name="value" select="v[@t='memo']"/>
      </xsl:call-template>
    </p>
  </xsl:template>

  <xsl:template match="list" mode="qv-section">
    <div class="qv-list qv-{@t}">
      <xsl:if test="v[@t='label'] != ''">
        <h3 class="qv-label"><xsl:value-of select="v[@t='label']"/></h3>
      </xsl:if>
      <ul>
        <xsl:for-each select="item">
          <li>
            <xsl:choose>
              <xsl:when test="@href">
                <a href="{@href}">
                  <xsl:if test="@target">
                    <xsl:attribute name="target"><xsl:value-of select="@target"/></xsl:attribute>
                  </xsl:if>
                  <xsl:call-template name="qv-html"/>
                </a>
              </xsl:when>
              <xsl:otherwise><xsl:call-template name="qv-html"/></xsl:otherwise>
            </xsl:choose>
          </li>
        </xsl:for-each>
      </ul>
    </div>
  </xsl:template>


  <!-- The subject's name as the entry's heading, with the lifespan beside it. Formats override
       this to choose the heading level. -->
  <xsl:template name="qv-subject-name">
    <h2><xsl:call-template name="qv-subject-heading"/></h2>
  </xsl:template>

  <xsl:template name="qv-subject-heading">
    <xsl:call-template name="qv-flag-icons">
      <xsl:with-param name="pref" select="pref"/>
      <xsl:with-param name="loc" select="'b'"/>
    </xsl:call-template>
    <xsl:call-template name="qv-html">
      <xsl:with-param name="value" select="pref/n"/>
    </xsl:call-template>
    <xsl:apply-templates select="pref/cref"/>
    <xsl:call-template name="qv-flag-icons">
      <xsl:with-param name="pref" select="pref"/>
      <xsl:with-param name="loc" select="'a'"/>
    </xsl:call-template>
    <xsl:if test="lifespan and (not(s) or s[@t='ls'])">
      <xsl:text> </xsl:text>
      <span class="qv-lifespan">
        <xsl:call-template name="qv-html">
          <xsl:with-param name="value" select="lifespan"/>
        </xsl:call-template>
      </span>
    </xsl:if>
  </xsl:template>

  <!-- Gender (and the lifespan when no name heading carries it). -->
  <xsl:template name="qv-subject-line">
    <xsl:if test="pref/gender or (lifespan and s and not(s[@t='sn']))">
      <p class="qv-gender">
        <xsl:value-of select="pref/gender"/>
        <xsl:if test="lifespan and s and not(s[@t='sn'])">
          <xsl:if test="pref/gender"><xsl:text> </xsl:text></xsl:if>
          <xsl:call-template name="qv-html">
            <xsl:with-param name="value" select="lifespan"/>
          </xsl:call-template>
        </xsl:if>
      </p>
    </xsl:if>
  </xsl:template>

  <xsl:template name="qv-parents">
    <xsl:if test="parent">
      <ul class="qv-parents">
        <xsl:for-each select="parent">
          <li>
            <xsl:value-of select="v[@t='label']"/>
            <xsl:if test="v[@t='label'] != ''">: </xsl:if>
            <xsl:call-template name="qv-relative"/>
          </li>
        </xsl:for-each>
      </ul>
    </xsl:if>
  </xsl:template>

  <!-- Tag groups. Body groups and narrative panels read as paragraphs; list, table and block
       panels are laid out from the cells the entry writer made. -->
  <xsl:template match="tag-group">
    <div class="qv-story">
      <xsl:apply-templates select="title"/>
      <xsl:call-template name="qv-body-tags"/>
    </div>
  </xsl:template>

  <!-- The tags of a body group, one paragraph each. Formats may lay them out otherwise. -->
  <xsl:template name="qv-body-tags">
    <xsl:for-each select="tag">
      <p class="qv-{@t}"><xsl:apply-templates select="."/></p>
    </xsl:for-each>
  </xsl:template>

  <xsl:template match="tag-group[@t!='body']">
    <section>
      <xsl:attribute name="class">
        <xsl:value-of select="concat('qv-panel qv-', @t)"/>
        <!-- The cell sizes of a block panel are style rules of the page head for this class. -->
        <xsl:if test="@t = 'block'"><xsl:value-of select="concat(' panel-', @gid)"/></xsl:if>
        <xsl:if test="@class != ''"><xsl:value-of select="concat(' ', @class)"/></xsl:if>
      </xsl:attribute>
      <xsl:if test="@style">
        <xsl:attribute name="style"><xsl:value-of select="@style"/></xsl:attribute>
      </xsl:if>
      <xsl:apply-templates select="title"/>
      <xsl:apply-templates select="." mode="qv-panel"/>
    </section>
  </xsl:template>

  <xsl:template match="title">
    <h3 class="qv-tg-title"><xsl:call-template name="qv-html"/></h3>
  </xsl:template>

  <!-- A narrative panel: its sentences run on in one paragraph. -->
  <xsl:template match="tag-group[@t='narrative']" mode="qv-panel">
    <xsl:if test="tag">
      <p>
        <xsl:apply-templates select="tag"/>
      </p>
    </xsl:if>
  </xsl:template>

  <!-- A list panel: items of an entry list, or tags whose sentences are list items. -->
  <xsl:template match="tag-group[@t='list']" mode="qv-panel">
    <xsl:for-each select="list">
      <xsl:if test="not(../title) and v[@t='label'] != ''">
        <h3 class="qv-tg-title"><xsl:value-of select="v[@t='label']"/></h3>
      </xsl:if>
      <ul>
        <xsl:for-each select="item">
          <li><xsl:call-template name="qv-html"/></li>
        </xsl:for-each>
      </ul>
    </xsl:for-each>
    <xsl:if test="item">
      <ul>
        <xsl:for-each select="item">
          <li><xsl:call-template name="qv-html"/></li>
        </xsl:for-each>
      </ul>
    </xsl:if>
    <xsl:if test="tag">
      <ul>
        <xsl:for-each select="tag">
          <xsl:call-template name="qv-html">
            <xsl:with-param name="value" select="v[@t='sentence']"/>
          </xsl:call-template>
        </xsl:for-each>
      </ul>
    </xsl:if>
  </xsl:template>

  <!-- A table panel: the heading row, then one row per tag. -->
  <xsl:template match="tag-group[@t='table']" mode="qv-panel">
    <xsl:if test="tag">
      <div class="qv-table">
        <table>
          <xsl:call-template name="qv-html">
            <xsl:with-param name="value" select="headings[1]"/>
          </xsl:call-template>
          <tbody>
            <xsl:for-each select="tag">
              <xsl:call-template name="qv-html">
                <xsl:with-param name="value" select="v[@t='sentence']"/>
              </xsl:call-template>
            </xsl:for-each>
          </tbody>
        </table>
      </div>
    </xsl:if>
  </xsl:template>

  <!-- Block panels and anything else: the tags' finished markup. -->
  <xsl:template match="tag-group" mode="qv-panel">
    <xsl:for-each select="tag">
      <xsl:call-template name="qv-html">
        <xsl:with-param name="value" select="v[@t='sentence']"/>
      </xsl:call-template>
    </xsl:for-each>
  </xsl:template>

  <!-- One tag: its sentence, or its fields when the entry holds them. -->
  <xsl:template match="tag">
    <xsl:if test="role">
      <span class="qv-role"><xsl:value-of select="role"/></span>
      <xsl:text>: </xsl:text>
    </xsl:if>
    <xsl:if test="v[@t='label'] != ''">
      <span class="qv-label"><xsl:value-of select="v[@t='label']"/></span>
      <xsl:text> </xsl:text>
    </xsl:if>
    <!-- A sentence carries its date; the fields are listed when there is no sentence. -->
    <xsl:call-template name="qv-html">
      <xsl:with-param name="value" select="v[@t='sentence']"/>
    </xsl:call-template>
    <xsl:if test="not(v[@t='sentence'])">
      <xsl:for-each select="v[@t='date' or @t='name' or @t='place'] | pref">
        <xsl:if test="position() &gt; 1"><xsl:text>, </xsl:text></xsl:if>
        <xsl:choose>
          <xsl:when test="self::pref">
            <xsl:call-template name="qv-person"/>
          </xsl:when>
          <xsl:otherwise>
            <xsl:call-template name="qv-html"/>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </xsl:if>
    <xsl:apply-templates select="cref"/>
    <xsl:if test="v[@t='memo']">
      <xsl:text> </xsl:text>
      <span class="qv-memo">
        <xsl:call-template name="qv-html">
          <xsl:with-param name="value" select="v[@t='memo']"/>
        </xsl:call-template>
      </span>
    </xsl:if>
    <xsl:call-template name="qv-exhibits"/>
  </xsl:template>

  <!-- A family: its heading, the partner, the children and the family's tags. The heading is
       the family's heading sentence when the entry holds one; otherwise the site's heading
       format makes it: "Family 1: partner" or "Children of subject and partner". -->
  <xsl:template match="family">
    <xsl:variable name="sentence" select="fsh[normalize-space()][1]"/>
    <section class="qv-family">
      <xsl:choose>
        <xsl:when test="$sentence">
          <h3 class="qv-fsh">
            <xsl:call-template name="qv-html">
              <xsl:with-param name="value" select="$sentence"/>
            </xsl:call-template>
          </h3>
          <xsl:for-each select="partner">
            <p class="qv-partner"><xsl:call-template name="qv-relative"/></p>
          </xsl:for-each>
        </xsl:when>
        <xsl:otherwise>
          <h3 class="qv-family-heading">
            <xsl:choose>
              <xsl:when test="$qv-heading-format = 1">
                <xsl:call-template name="qv-children-of-heading"/>
              </xsl:when>
              <xsl:otherwise>
                <xsl:call-template name="qv-family-number-heading"/>
              </xsl:otherwise>
            </xsl:choose>
          </h3>
          <xsl:for-each select="partner[v[@t='memo']]">
            <p class="qv-memo">
              <xsl:call-template name="qv-html">
                <xsl:with-param name="value" select="v[@t='memo']"/>
              </xsl:call-template>
            </p>
          </xsl:for-each>
        </xsl:otherwise>
      </xsl:choose>
      <xsl:if test="child">
        <!-- "Children of ..." already says what the list is. -->
        <xsl:if test="$sentence or $qv-heading-format != 1">
          <h4 class="qv-children-heading"><xsl:value-of select="$qv-children-text"/></h4>
        </xsl:if>
        <ol class="qv-children">
          <xsl:for-each select="child">
            <li><xsl:call-template name="qv-relative"/></li>
          </xsl:for-each>
        </ol>
      </xsl:if>
      <xsl:for-each select="tag">
        <p class="qv-{@t}"><xsl:apply-templates select="."/></p>
      </xsl:for-each>
    </section>
  </xsl:template>

  <!-- "Family 1: partner", the number counting the entry's families; "Family 1" when the
       partner may not be named. The context is the family element. -->
  <xsl:template name="qv-family-number-heading">
    <xsl:value-of select="$qv-family-text"/>
    <xsl:text> </xsl:text>
    <xsl:value-of select="count(preceding-sibling::family) + 1"/>
    <xsl:for-each select="partner[pref][1]">
      <xsl:text>: </xsl:text>
      <xsl:call-template name="qv-partner-name"/>
    </xsl:for-each>
  </xsl:template>

  <!-- "Children of subject and partner", or of the subject alone. -->
  <xsl:template name="qv-children-of-heading">
    <xsl:call-template name="qv-word">
      <xsl:with-param name="name" select="'children-of'"/>
      <xsl:with-param name="default" select="'Children of'"/>
    </xsl:call-template>
    <xsl:text> </xsl:text>
    <xsl:call-template name="qv-html">
      <xsl:with-param name="value" select="../pref/n"/>
    </xsl:call-template>
    <xsl:for-each select="partner[pref][1]">
      <xsl:text> </xsl:text>
      <xsl:call-template name="qv-word">
        <xsl:with-param name="name" select="'and'"/>
        <xsl:with-param name="default" select="'and'"/>
      </xsl:call-template>
      <xsl:text> </xsl:text>
      <xsl:call-template name="qv-partner-name"/>
    </xsl:for-each>
  </xsl:template>

  <!-- The partner inside the family heading: name, lifespan and footnote references; the memo
       follows the heading. -->
  <xsl:template name="qv-partner-name">
    <xsl:call-template name="qv-person">
      <xsl:with-param name="pref" select="pref"/>
    </xsl:call-template>
    <xsl:if test="lifespan">
      <xsl:text> </xsl:text>
      <span class="qv-lifespan">
        <xsl:call-template name="qv-html">
          <xsl:with-param name="value" select="lifespan"/>
        </xsl:call-template>
      </span>
    </xsl:if>
    <xsl:apply-templates select="cref"/>
  </xsl:template>

  <!-- The family explorer and interactive pedigree buttons. Their words are plain text (the
       site's button text when the entry asks only for the icon), so that they read without
       any special font; the icon is drawn by the style sheet. The subject's name and years,
       hidden from the eye, tell the buttons of a page apart for a screen reader. The family explorer
       script (scripts.js) opens the family below the button. -->
  <xsl:template match="fex">
    <button type="button" class="qv-fex" id="{@id}" aria-expanded="false">
      <xsl:if test="function-available('site:GetValue')">
        <xsl:attribute name="data-parents">
          <xsl:value-of select="$qv-parents-text"/>
        </xsl:attribute>
      </xsl:if>
      <xsl:call-template name="qv-button-face">
        <xsl:with-param name="icon" select="fex-icon"/>
        <xsl:with-param name="text" select="fex-text"/>
        <xsl:with-param name="site-text" select="$qv-fex-button-text"/>
      </xsl:call-template>
    </button>
  </xsl:template>

  <xsl:template match="dp">
    <a class="qv-dp" href="i-p{@ext}?p={../pref/@id}">
      <xsl:call-template name="qv-button-face">
        <xsl:with-param name="icon" select="dp-icon"/>
        <xsl:with-param name="text" select="dp-text"/>
        <xsl:with-param name="site-text" select="$qv-dp-button-text"/>
      </xsl:call-template>
    </a>
  </xsl:template>

  <!-- The icon when asked for, the words, and the subject's name and years for screen
       readers. The context is the button element of the entry. -->
  <xsl:template name="qv-button-face">
    <xsl:param name="icon"/>
    <xsl:param name="text"/>
    <xsl:param name="site-text"/>
    <!-- The icon's blank keeps the element from being written as <span/> on XHTML sites. -->
    <xsl:if test="$icon">
      <span class="qv-icon" aria-hidden="true"><xsl:text> </xsl:text></span>
    </xsl:if>
    <xsl:choose>
      <xsl:when test="normalize-space($text) != ''"><xsl:value-of select="$text"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$site-text"/></xsl:otherwise>
    </xsl:choose>
    <xsl:if test="../pref/n">
      <span class="qv-sr">
        <xsl:text>: </xsl:text>
        <xsl:call-template name="qv-html">
          <xsl:with-param name="value" select="../pref/n"/>
        </xsl:call-template>
        <!-- A father and his son of the same name are told apart by their years. -->
        <xsl:if test="../lifespan">
          <xsl:text> </xsl:text>
          <xsl:call-template name="qv-html">
            <xsl:with-param name="value" select="../lifespan"/>
          </xsl:call-template>
        </xsl:if>
      </span>
    </xsl:if>
  </xsl:template>

  <!-- The styles document: the head text of every person page. The layout's head carries the
       viewport for every kind of page; formats that still call this template get nothing. -->
  <xsl:template name="qv-viewport"/>

  <!-- Sections and elements a format does not handle leave no text behind. -->
  <xsl:template match="text()"/>
</xsl:stylesheet>
