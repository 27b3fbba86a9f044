// Tooltips of chart boxes: a link of class "opentip" whose rel attribute names ("#id") a
// hidden element shows a copy of that element's contents in a box beside the link, on click
// (activation "click") or while the pointer rests on it. A sticky box stays until its close
// button, the Escape key or a click elsewhere closes it.
//
// The page calls $('a.opentip').show() and $('a.opentip').cluetip(options). With jQuery on
// the page this is a jQuery plug-in; without it, $ of a selector gives a small set of the
// matching elements that answers those two calls.
(function () {
    'use strict';

    var current = null;

    function close() {
        if (current) {
            current.tip.parentNode.removeChild(current.tip);
            current = null;
        }
    }

    function source(link) {
        var rel = link.getAttribute('rel') || '';
        return rel.charAt(0) === '#' ? document.getElementById(rel.substring(1)) : null;
    }

    function place(tip, link, width) {
        var box = link.getBoundingClientRect();
        var page = document.documentElement;
        var room = page.clientWidth - 16;
        // As wide as its contents, up to the width asked for and the window's.
        tip.style.maxWidth = Math.max(Math.min(width, room), 120) + 'px';
        var left = box.left + window.pageXOffset;
        var right = window.pageXOffset + page.clientWidth - 8;
        if (left + tip.offsetWidth > right) {
            left = Math.max(right - tip.offsetWidth, window.pageXOffset + 8);
        }
        tip.style.left = left + 'px';
        tip.style.top = box.bottom + window.pageYOffset + 4 + 'px';
    }

    function open(link, options) {
        var content = source(link);
        if (!content) {
            return;
        }
        if (current && current.link === link) {
            return;
        }
        close();
        var tip = document.createElement('div');
        tip.className = 'cluetip';
        tip.setAttribute('role', 'tooltip');
        if (options.sticky) {
            var bar = document.createElement('div');
            bar.className = 'cluetip-bar';
            var button = document.createElement('button');
            button.type = 'button';
            button.className = 'cluetip-close';
            button.setAttribute('aria-label', 'Close');
            button.textContent = options.closeText || '\u00d7';
            button.addEventListener('click', close);
            bar.appendChild(button);
            tip.appendChild(bar);
        }
        if (options.showTitle && link.getAttribute('title')) {
            var title = document.createElement('div');
            title.className = 'cluetip-title';
            title.textContent = link.getAttribute('title');
            tip.appendChild(title);
        }
        var body = document.createElement('div');
        body.className = 'cluetip-body';
        for (var node = content.firstChild; node; node = node.nextSibling) {
            body.appendChild(node.cloneNode(true));
        }
        tip.appendChild(body);
        tip.style.position = 'absolute';
        document.body.appendChild(tip);
        place(tip, link, options.width || 600);
        current = { tip: tip, link: link };
    }

    function attach(links, options) {
        options = options || {};
        links.forEach(function (link) {
            if (options.activation === 'click') {
                link.addEventListener('click', function (event) {
                    event.preventDefault();
                    if (current && current.link === link) {
                        close();
                    } else {
                        open(link, options);
                    }
                });
            } else {
                link.addEventListener('click', function (event) {
                    event.preventDefault();
                });
                link.addEventListener('mouseenter', function () {
                    open(link, options);
                });
                link.addEventListener('mouseleave', function () {
                    if (!options.sticky) {
                        close();
                    }
                });
            }
        });
    }

    document.addEventListener('keydown', function (event) {
        if (event.key === 'Escape') {
            close();
        }
    });
    document.addEventListener('click', function (event) {
        if (current && !current.tip.contains(event.target) && !current.link.contains(event.target)) {
            close();
        }
    });

    var jq = window.jQuery;
    if (jq && jq.fn) {
        jq.fn.cluetip = function (options) {
            attach(this.toArray(), options);
            return this;
        };
        return;
    }

    function TipSet(elements) {
        this.elements = Array.prototype.slice.call(elements);
    }
    TipSet.prototype.show = function () {
        this.elements.forEach(function (element) {
            element.style.display = 'inline';
        });
        return this;
    };
    TipSet.prototype.cluetip = function (options) {
        attach(this.elements, options);
        return this;
    };

    var before = window.$;
    window.$ = function (subject) {
        if (typeof subject === 'string') {
            return new TipSet(document.querySelectorAll(subject));
        }
        if (typeof before === 'function') {
            return before(subject);
        }
        return {
            ready: function (callback) {
                document.addEventListener('DOMContentLoaded', callback);
            }
        };
    };
})();
