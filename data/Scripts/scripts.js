// The site's shared page scripts: the "qv" object that holds the page's script objects, a
// small stand-in for jQuery's $(document).ready and $(fn) on pages that do not load jQuery, the
// address of a person page, the hidden e-mail links, the search data object, the ID lookup form
// and the family explorer of person pages.
var qv = window.qv || {};

if (typeof window.$ !== 'function') {
    window.$ = function (subject) {
        var ready = function (callback) {
            if (document.readyState === 'loading') {
                document.addEventListener('DOMContentLoaded', callback);
            } else {
                callback();
            }
        };
        // $(fn) is short for $(document).ready(fn).
        if (typeof subject === 'function') {
            ready(subject);
        }
        return { ready: ready };
    };
}

// The address of a person's entry from the group and page of the search data: the group is
// empty (or missing) without group folders; filetype is the page suffix without its full
// stop, ".htm" when it is not given.
qv.personHref = function (group, page, refId, filetype) {
    var suffix = filetype === undefined ? '.htm' : (filetype ? '.' + filetype : '');
    var folder = group === undefined || group === '' ? '' : 'g' + group + '/';
    return folder + 'p' + page + suffix + '#i' + refId;
};

// The hidden e-mail links of the pages: the address stands in the page in two parts, so that
// address harvesters do not find it whole, and is put together only when the link is followed.
function hemlink(user, domain) {
    window.location.href = 'mailto:' + user + '@' + domain;
}

// The records of people that the build writes for the search form (qvsearch_data.js) and the
// family explorer of person pages: people by reference ID, name parts and places by number.
function QVSearchData() {
    this.people = {};
    this.strings = [''];
    this.places = [];
}

// The lookup form of an "ID Lookup" item: the reference ID typed into the form of the
// division named id leads to that person's page. The page's ready script fills people
// ({"refId":[group,page]}) and, for another page suffix, filetype.
function QVIdLookup(id) {
    var lookup = this;
    this.people = {};
    this.filetype = undefined;
    this.division = document.getElementById(id);
    var form = this.division ? this.division.querySelector('form') : null;
    if (form) {
        form.addEventListener('submit', function (event) {
            event.preventDefault();
            lookup.find();
        });
    }
}

QVIdLookup.prototype.find = function () {
    var input = this.division.querySelector('input[name="refid"]');
    var message = this.division.querySelector('.idlookup-message');
    var id = input ? input.value.replace(/^\s+|\s+$/g, '') : '';
    var entry = /^\d+$/.test(id) ? this.people[String(Number(id))] : undefined;
    if (entry && entry.length >= 2) {
        if (message) {
            message.hidden = true;
        }
        window.location.href = qv.personHref(entry[0], entry[1], Number(id), this.filetype);
    } else if (message) {
        // The message stands in a status region: shown again after a moment, it is read out
        // again for every ID that is not found.
        message.hidden = true;
        window.setTimeout(function () { message.hidden = false; }, 50);
    }
};

// The family explorer. A person page carries famexp_data: the records of its people and their
// close relatives (the format of QVSearchData; u holds group, page, reference ID and 2100
// minus the birth and death years, pc the partners and children as [partner, child, ...]
// groups, sib the siblings) and its options in oOptions (siblingHeading, childrenHeading,
// surnameFirst, groupPrefix, filetype). The Family button of an entry (class qv-fex, id "fex"
// and the reference ID) shows the person's parents, siblings, partners and children below
// it, each linked to their entry; pressing it again hides them.
qv.FamilyExplorer = function (data) {
    this.data = data;
    this.options = data.oOptions || {};
};

qv.FamilyExplorer.prototype.record = function (refId) {
    return refId ? this.data.people[String(refId)] : undefined;
};

qv.FamilyExplorer.prototype.name = function (person) {
    var strings = this.data.strings || [''];
    var name = person.n && person.n.length ? person.n[0] : [0, 0];
    var surname = strings[name[0]] || '';
    var given = strings[name[1]] || '';
    if (name[2]) {
        given += (given ? ' ' : '') + strings[name[2]];
    }
    if (!surname || !given) {
        return surname || given;
    }
    return this.options.surnameFirst ? surname + ', ' + given : given + ' ' + surname;
};

// " (1850 - 1920)" from the years the record carries, or nothing.
qv.FamilyExplorer.prototype.years = function (person) {
    var u = person.u || [];
    var born = typeof u[3] === 'number' ? String(2100 - u[3]) : '';
    var died = typeof u[4] === 'number' ? String(2100 - u[4]) : '';
    return born || died ? ' (' + born + ' - ' + died + ')' : '';
};

// The address of the person's entry, or null when the person has no page. Pages in group
// folders are reached from the page's own folder through groupPrefix.
qv.FamilyExplorer.prototype.href = function (person, refId) {
    var u = person.u || [];
    if (!u[1]) {
        return null;
    }
    var grouped = u[0] !== undefined && u[0] !== '';
    return (grouped ? this.options.groupPrefix || '' : '') +
        qv.personHref(u[0], u[1], refId, this.options.filetype);
};

// A list item for one person: the name, linked to the entry when there is one, and the years.
qv.FamilyExplorer.prototype.personItem = function (refId) {
    var person = this.record(refId);
    if (!person) {
        return null;
    }
    var item = document.createElement('li');
    var address = this.href(person, refId);
    var name = document.createElement(address ? 'a' : 'span');
    name.textContent = this.name(person) || String(refId);
    if (address) {
        name.href = address;
    }
    item.appendChild(name);
    item.appendChild(document.createTextNode(this.years(person)));
    return item;
};

qv.FamilyExplorer.prototype.list = function (refIds) {
    var list = document.createElement('ul');
    for (var i = 0; i < refIds.length; i++) {
        var item = this.personItem(refIds[i]);
        if (item) {
            list.appendChild(item);
        }
    }
    return list;
};

qv.FamilyExplorer.prototype.addPart = function (panel, heading, list) {
    if (!list.firstChild) {
        return;
    }
    if (heading) {
        var title = document.createElement('h3');
        title.textContent = heading;
        panel.appendChild(title);
    }
    panel.appendChild(list);
};

// The panel of the person with that reference ID: parents, siblings, then each partner with
// the children of that family.
qv.FamilyExplorer.prototype.panel = function (refId, parentsHeading) {
    var person = this.record(refId) || {};
    var panel = document.createElement('div');
    panel.className = 'qv-famexp';
    this.addPart(panel, parentsHeading, this.list([person.f, person.m]));
    this.addPart(panel, this.options.siblingHeading, this.list(person.sib || []));
    var families = document.createElement('ul');
    var groups = person.pc || [];
    for (var i = 0; i < groups.length; i++) {
        var children = this.list(groups[i].slice(1));
        var item = this.personItem(groups[i][0]) || document.createElement('li');
        if (children.firstChild) {
            item.appendChild(children);
        }
        if (item.firstChild) {
            families.appendChild(item);
        }
    }
    this.addPart(panel, this.options.childrenHeading, families);
    return panel;
};

qv.FamilyExplorer.prototype.toggle = function (button) {
    var panelId = 'famexp-' + button.id;
    var panel = document.getElementById(panelId);
    var open = button.getAttribute('aria-expanded') !== 'true';
    if (open && !panel) {
        panel = this.panel(button.id.replace(/^fex/, ''), button.getAttribute('data-parents'));
        panel.id = panelId;
        panel.setAttribute('role', 'region');
        panel.setAttribute('aria-labelledby', button.id);
        button.setAttribute('aria-controls', panelId);
        button.parentNode.insertBefore(panel, button.nextSibling);
    }
    if (panel) {
        panel.hidden = !open;
    }
    button.setAttribute('aria-expanded', open ? 'true' : 'false');
};

document.addEventListener('click', function (event) {
    var button = event.target.closest ? event.target.closest('button.qv-fex') : null;
    if (!button || !window.famexp_data) {
        return;
    }
    qv.familyExplorer = qv.familyExplorer || new qv.FamilyExplorer(window.famexp_data);
    qv.familyExplorer.toggle(button);
});

// The buttons beside repeated people in charts: data-rev names the person's first box or entry
// ("#a3"); pressing a button unfolds the way to it in a folding chart and jumps there.
qv.initUpLinks = function (selector) {
    var buttons = document.querySelectorAll(selector);
    for (var i = 0; i < buttons.length; i++) {
        buttons[i].addEventListener('click', function (event) {
            var target = event.currentTarget.getAttribute('data-rev') || '';
            if (/^#[A-Za-z0-9_-]+$/.test(target)) {
                if (qv.openDescendViewAnchor) {
                    qv.openDescendViewAnchor(target);
                }
                window.location.hash = target;
            }
        });
    }
};

// Box charts. The build places each box at the size the chart's settings give it; a name or
// date longer than its box wraps inside it, and a box whose text then needs more height gets
// it here: everything of the chart below the box's bottom edge moves down by the height the
// box needs, and every line that crosses that edge grows by as much, so that no box covers its
// text or another box. Lines keep joining the boxes they joined. A timeline's labels grow the
// same way (qv.timelineLabels).
qv.fitChart = function (chart) {
    var parts = [];
    for (var part = chart.firstElementChild; part; part = part.nextElementSibling) {
        if (part.offsetParent === chart) {
            parts.push(part);
        }
    }
    var boxes = chart.classList.contains('tlcf') ? qv.timelineLabels(chart, parts) :
        parts.filter(function (box) {
            return box.classList.contains('cbp') && box.scrollHeight > box.clientHeight;
        }).map(function (box) {
            return { top: box.offsetTop, bottom: box.offsetTop + box.offsetHeight,
                     need: box.scrollHeight - box.clientHeight };
        });
    if (!boxes.length) {
        return;
    }
    // The edges at which the chart grows, in ascending order, with the growth up to each.
    var edges = [];
    var grown = [];
    var growthUpTo = function (y) {
        var low = 0;
        var high = edges.length;
        while (low < high) {
            var middle = (low + high) >> 1;
            if (edges[middle] <= y) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low ? grown[low - 1] : 0;
    };
    boxes.sort(function (a, b) { return a.bottom - b.bottom; });
    boxes.forEach(function (box) {
        // What the edges above the box's bottom and below its top already give it.
        var more = box.need - (growthUpTo(box.bottom) - growthUpTo(box.top));
        if (more <= 0) {
            return;
        }
        var total = (grown.length ? grown[grown.length - 1] : 0) + more;
        if (edges.length && edges[edges.length - 1] === box.bottom) {
            grown[grown.length - 1] = total;
        } else {
            edges.push(box.bottom);
            grown.push(total);
        }
    });
    var moved = function (y) { return y + growthUpTo(y); };
    // Every place is read before any is changed, so that the page is laid out only once. The
    // build gives every part of a chart its height in its style.
    var places = parts.map(function (element) {
        return { element: element, top: element.offsetTop, height: element.offsetHeight,
                 cssHeight: parseFloat(element.style.height) };
    });
    var chartHeight = chart.clientHeight;
    places.forEach(function (place) {
        var top = moved(place.top);
        var height = moved(place.top + place.height) - top;
        if (top !== place.top) {
            place.element.style.top = top + 'px';
        }
        if (height !== place.height && !isNaN(place.cssHeight)) {
            place.element.style.height = place.cssHeight + height - place.height + 'px';
        }
    });
    chart.style.height = moved(chartHeight) + 'px';
};

// The labels of a timeline (the names under bars, the event sentences beside points and the
// legend's titles) wrap inside the chart, never narrower than a line of readable width and
// never past the chart's right edge; a label that then takes more than one line needs the rest
// of its height below its first line. Returns those needs for qv.fitChart; the height each
// label was given is kept on it, so that fitting again adds only what is still missing.
qv.timelineLabels = function (chart, parts) {
    var width = parseFloat(chart.style.width) || chart.scrollWidth;
    var readable = Math.min(width, 16 * parseFloat(getComputedStyle(chart).fontSize));
    var labels = parts.filter(function (part) {
        return part.classList.contains('tlpt') || part.classList.contains('tlvt');
    });
    labels.forEach(function (label) {
        var left = parseFloat(label.style.left) || 0;
        label.style.width = 'max-content';
        label.style.maxWidth = Math.max(width - left, readable) + 'px';
    });
    labels.forEach(function (label) {
        if (label.offsetLeft + label.offsetWidth > width) {
            label.style.left = Math.max(0, width - label.offsetWidth) + 'px';
        }
    });
    var needs = [];
    parts.forEach(function (part) {
        var text = part.classList.contains('tlpt') || part.classList.contains('tlvt') ? part :
            part.querySelector('.tlpt, .tlvt');
        if (!text) {
            return;
        }
        var line = parseFloat(getComputedStyle(text).lineHeight) || 16;
        var given = Number(part.getAttribute('data-qv-grown')) || 0;
        var need = part.offsetHeight - line - given;
        if (need > 0) {
            part.setAttribute('data-qv-grown', String(given + need));
            // The edge lies just below the first line, past the marker under a point.
            needs.push({ top: part.offsetTop, bottom: part.offsetTop + line + given + 1,
                         need: need });
        }
    });
    return needs;
};

// A chart wider than its frame scrolls sideways; its scroll bar takes room from the chart's
// height, which the frame gets back so that it does not scroll up and down as well.
qv.roomForScrollBar = function (chart) {
    var bar = chart.offsetHeight - chart.clientHeight;
    if (bar > 0 && chart.scrollHeight > chart.clientHeight) {
        chart.style.height = chart.clientHeight + bar + (chart.scrollHeight - chart.clientHeight) +
            'px';
    }
};

qv.fitChartBoxes = function () {
    var charts = document.querySelectorAll('.cf, .tlcf');
    for (var i = 0; i < charts.length; i++) {
        qv.fitChart(charts[i]);
    }
    for (var j = 0; j < charts.length; j++) {
        qv.roomForScrollBar(charts[j]);
    }
};

// A chart page opens at its subject: when the page's address names no place of its own and
// the subject's box lies outside the window, the page (and the chart's frame) scroll to show
// it. From there every part of the chart is reached by scrolling.
qv.showChartSubject = function () {
    if (window.location.hash || !document.body ||
            !document.body.classList.contains('chartpages')) {
        return false;
    }
    var box = document.querySelector('.cf .cbp.csb');
    if (!box || !box.scrollIntoView) {
        return false;
    }
    var r = box.getBoundingClientRect();
    if (r.top >= 0 && r.bottom <= window.innerHeight && r.left >= 0 &&
            r.right <= window.innerWidth) {
        return false;
    }
    box.scrollIntoView({ block: 'center', inline: 'center' });
    return true;
};

(function () {
    var shown = false;
    var scrolled = null;
    var fit = function () {
        qv.fitChartBoxes();
        // Boxes that grew move the subject: show it again unless the visitor has scrolled.
        if (!shown || window.scrollY === scrolled) {
            shown = true;
            if (qv.showChartSubject()) {
                scrolled = window.scrollY;
            }
        }
    };
    var waiting = false;
    var fitSoon = function () {
        if (!waiting) {
            waiting = true;
            window.requestAnimationFrame(function () { waiting = false; fit(); });
        }
    };
    document.addEventListener('DOMContentLoaded', fit);
    // Web fonts and a larger text size change what a box needs.
    window.addEventListener('load', fitSoon);
    window.addEventListener('resize', fitSoon);
    if (document.fonts && document.fonts.ready) {
        document.fonts.ready.then(fitSoon);
    }
}());

// The menu bar on a phone: when its entries would take more than two lines, they fold behind
// the menu's button, which opens and closes them (Escape closes them too, back on the button).
// On a wider screen, or when the entries fit in two lines, the button stays hidden.
qv.initMenu = function () {
    var nav = document.getElementById('menu');
    var button = nav && nav.querySelector('.menu-toggle');
    var list = nav && nav.querySelector('ul');
    if (!button || !list) {
        return;
    }
    var open = false;
    var show = function () {
        nav.classList.toggle('menu-open', open);
        button.setAttribute('aria-expanded', open ? 'true' : 'false');
    };
    var lines = function () {
        var tops = [];
        for (var item = list.firstElementChild; item; item = item.nextElementSibling) {
            if (tops.indexOf(item.offsetTop) < 0) {
                tops.push(item.offsetTop);
            }
        }
        return tops.length;
    };
    var arrange = function () {
        nav.classList.remove('menu-folded', 'menu-open');
        var fold = window.matchMedia('(max-width: 600px)').matches && lines() > 2;
        button.hidden = !fold;
        nav.classList.toggle('menu-folded', fold);
        if (fold) {
            show();
        } else {
            button.setAttribute('aria-expanded', 'true');
        }
    };
    button.addEventListener('click', function () {
        open = !open;
        show();
    });
    nav.addEventListener('keydown', function (event) {
        if (event.key === 'Escape' && open) {
            open = false;
            show();
            button.focus();
        }
    });
    arrange();
    window.addEventListener('resize', arrange);
};

$(function () { qv.initMenu(); });
