// The site's person search. The build writes the search data into qvsearch_data.js:
//   qv_search_data.people = {"refId": {u:[group,page,refId,2100-birth,2100-death],
//                                      n:[[surname,given,parenthesised],...], "s":[spouses],
//                                      f:father, m:mother, "p":[places], "r":[related]}};
//   qv_search_data.strings = ["", name parts...];  qv_search_data.places = [place texts...];
// Name parts and places are numbers into the two tables. The search form (Scripts/Search/
// search.htm) loads the data file after this script has made qv_search_data (QVSearchData is
// in the site's scripts.js).

var qv_search_data = window.qv_search_data || new QVSearchData();

// options: the ready script's options (defaultSearch, showMethod, matchDiacritics, maxPages,
// itemsPerPage, filetype, searchSpouses, searchParents, searchPlaces, showPlaces and the
// page strings stringBorn, stringNoMatches, ...).
function QVSearch(options) {
    var search = this;
    this.options = options || {};
    this.data = qv_search_data;
    this.division = document.querySelector('.search-set');
    this.form = this.division ? this.division.querySelector('form') : null;
    this.results = this.division ? this.division.querySelector('.search-results') : null;
    this.matches = [];
    this.first = 0;
    if (!this.form || !this.results) {
        return;
    }
    var method = this.form.elements.method;
    if (method) {
        method.checked = this.options.defaultSearch === 'regex';
        if (this.options.showMethod === false) {
            method.parentNode.hidden = true;
        }
    }
    var help = this.division.querySelector('.search-help');
    if (help && this.options.stringHelpText) {
        help.textContent = this.options.stringHelpText;
        help.hidden = false;
    }
    var place = this.division.querySelector('.search-place');
    if (place && (this.options.searchPlaces === false || !this.data.places ||
                  this.data.places.length === 0)) {
        place.hidden = true;
    }
    this.form.addEventListener('submit', function (event) {
        event.preventDefault();
        search.run();
    });
}

QVSearch.prototype.text = function (key, fallback) {
    var value = this.options['string' + key];
    return value === undefined || value === '' ? fallback : value;
};

// Letters that no decomposition takes back to a plain letter, folded as English indexes file
// them.
var QV_SEARCH_LETTERS = { '\u00e6': 'ae', '\u0153': 'oe', '\u00df': 'ss', '\u00f8': 'o',
                          '\u00fe': 'th', '\u00f0': 'd', '\u0111': 'd', '\u0142': 'l',
                          '\u0131': 'i', '\u0127': 'h' };

// Lower case and, unless diacritics must match, without accents.
QVSearch.prototype.fold = function (text) {
    text = String(text || '').toLowerCase();
    if (!this.options.matchDiacritics) {
        if (text.normalize) {
            text = text.normalize('NFD').replace(/[\u0300-\u036f]/g, '');
        }
        text = text.replace(/[\u00e6\u0153\u00df\u00f8\u00fe\u00f0\u0111\u0142\u0131\u0127]/g,
                            function (letter) { return QV_SEARCH_LETTERS[letter]; });
    }
    return text;
};

// The folded words of a text: what blanks and punctuation (hyphens, apostrophes, commas,
// brackets, quotes, dashes) separate. Typed text and names are split alike, so a name copied
// from a page ("Bowes-Lyon", "O'Brien", "Margaret (Peggy)") finds its person.
QVSearch.prototype.words = function (text) {
    return this.fold(text)
        .split(/[\s!-\/:-@\[-`{-~\u00a0-\u00bf\u2010-\u2027\u2030-\u205e\u3000-\u303f]+/)
        .filter(function (word) { return word !== ''; });
};

// A test for one form field: true for any text when the field is empty. A basic search wants
// every word of the field at the start of a word of the text (anywhere in a word when loose);
// a regular expression search tests the field as a pattern.
QVSearch.prototype.matcher = function (value, regex, loose) {
    var search = this;
    value = value.replace(/^\s+|\s+$/g, '');
    if (regex) {
        if (value === '') {
            return function () { return true; };
        }
        var pattern = new RegExp(value, 'i');
        return function (text) { return pattern.test(text); };
    }
    var wanted = this.words(value);
    if (wanted.length === 0) {
        return function () { return true; };
    }
    return function (text) {
        var words = search.words(text);
        return wanted.every(function (want) {
            return words.some(function (word) {
                return loose ? word.indexOf(want) >= 0 : word.indexOf(want) === 0;
            });
        });
    };
};

// The ways to read the surname and given-name fields as typed. A name typed into the surname
// field as the indexes show it, "Surname, Given names", is taken apart there when the given
// field is empty; a surname may hold a comma itself, so it is taken apart at each of its commas,
// and it is also read whole as a surname.
QVSearch.prototype.nameFields = function (surname, given) {
    var readings = [{ surname: surname, given: given }];
    if (given.replace(/\s+/g, '') !== '') {
        return readings;
    }
    for (var comma = surname.indexOf(','); comma >= 0; comma = surname.indexOf(',', comma + 1)) {
        if (comma > 0) {
            readings.push({ surname: surname.substring(0, comma),
                            given: surname.substring(comma + 1) });
        }
    }
    return readings;
};

QVSearch.prototype.nameParts = function (name) {
    var strings = this.data.strings;
    var given = strings[name[1]] || '';
    if (name[2]) {
        given += (given ? ' ' : '') + strings[name[2]];
    }
    return { surname: strings[name[0]] || '', given: given };
};

QVSearch.prototype.displayName = function (name) {
    var parts = this.nameParts(name);
    if (parts.surname && parts.given) {
        return parts.surname + ', ' + parts.given;
    }
    return parts.surname || parts.given;
};

QVSearch.prototype.primaryName = function (refId) {
    var person = this.data.people[refId];
    return person && person.n.length ? this.displayName(person.n[0]) : String(refId);
};

// The people one of whose names passes the surname and given-name tests of one of the
// readings (and whose places pass the place test), each with the index of the first name that
// passed.
QVSearch.prototype.find = function (readings, place) {
    var found = [];
    var people = this.data.people;
    var places = this.data.places || [];
    var anyPlace = place('');
    var passes = function (parts) {
        return readings.some(function (reading) {
            return reading.surname(parts.surname) && reading.given(parts.given);
        });
    };
    for (var refId in people) {
        if (!Object.prototype.hasOwnProperty.call(people, refId)) {
            continue;
        }
        var person = people[refId];
        var nameIndex = -1;
        for (var i = 0; i < person.n.length && nameIndex < 0; i++) {
            if (passes(this.nameParts(person.n[i]))) {
                nameIndex = i;
            }
        }
        if (nameIndex < 0) {
            continue;
        }
        var placeList = person.p || [];
        if (!anyPlace && !placeList.some(function (number) { return place(places[number]); })) {
            continue;
        }
        // The sort key is made once here, not in every comparison.
        found.push({ refId: refId, person: person, nameIndex: nameIndex,
                     key: this.fold(this.displayName(person.n[0])) });
    }
    found.sort(function (a, b) {
        return a.key < b.key ? -1 : a.key > b.key ? 1 : Number(a.refId) - Number(b.refId);
    });
    return found;
};

QVSearch.prototype.run = function () {
    var fields = this.form.elements;
    var regex = fields.method ? fields.method.checked : this.options.defaultSearch === 'regex';
    var value = function (name) { return fields[name] ? fields[name].value : ''; };
    this.loose = false;
    var names = regex ? [{ surname: value('surname'), given: value('given') }]
                      : this.nameFields(value('surname'), value('given'));
    var search = this;
    var tests = function (loose) {
        return names.map(function (name) {
            return { surname: search.matcher(name.surname, regex, loose),
                     given: search.matcher(name.given, regex, loose) };
        });
    };
    try {
        this.matches = this.find(tests(false), this.matcher(value('place'), regex, false));
        if (this.matches.length === 0 && !regex) {
            this.matches = this.find(tests(true), this.matcher(value('place'), false, true));
            this.loose = this.matches.length > 0;
        }
    } catch (error) {
        // A pattern that is no regular expression.
        this.matches = [];
        this.showMessage(error.message);
        return;
    }
    var limit = (Number(this.options.maxPages) || 10) * this.pageSize();
    this.matches = this.matches.slice(0, limit);
    this.first = 0;
    this.show();
};

QVSearch.prototype.pageSize = function () {
    return Number(this.options.itemsPerPage) || 50;
};

QVSearch.prototype.showMessage = function (text) {
    this.results.textContent = '';
    var message = document.createElement('p');
    message.className = 'search-message';
    message.textContent = text;
    this.results.appendChild(message);
};

QVSearch.prototype.personLink = function (refId, caption) {
    var person = this.data.people[refId];
    var u = person ? person.u : [];
    if (!person || u[1] === undefined || u[1] === '') {
        return document.createTextNode(caption);
    }
    var link = document.createElement('a');
    link.href = qv.personHref(u[0], u[1], u[2], this.options.filetype);
    link.textContent = caption;
    return link;
};

// One line under a result: the prefix and the linked people.
QVSearch.prototype.detail = function (prefix, refIds) {
    var line = document.createElement('span');
    line.className = 'search-detail';
    line.appendChild(document.createTextNode(prefix ? prefix + ' ' : ''));
    for (var i = 0; i < refIds.length; i++) {
        if (i > 0) {
            line.appendChild(document.createTextNode('; '));
        }
        line.appendChild(this.personLink(refIds[i], this.primaryName(refIds[i])));
    }
    return line;
};

QVSearch.prototype.resultItem = function (match) {
    var person = match.person;
    var item = document.createElement('li');
    item.appendChild(this.personLink(match.refId, this.displayName(person.n[0])));
    var years = [];
    if (person.u[3]) {
        years.push(this.text('Born', 'b.') + ' ' + (2100 - person.u[3]));
    }
    if (person.u[4]) {
        years.push(this.text('Died', 'd.') + ' ' + (2100 - person.u[4]));
    }
    var facts = years.join(', ');
    facts += (facts ? ', ' : '') + this.text('Reference', 'ref.') + ' ' + match.refId;
    item.appendChild(document.createTextNode(' (' + facts + ')'));
    if (match.nameIndex > 0) {
        var variation = document.createElement('span');
        variation.className = 'search-detail';
        variation.textContent = this.text('NameVar', 'also known as') + ' ' +
            this.displayName(person.n[match.nameIndex]);
        item.appendChild(variation);
    }
    if (person.s && this.options.searchSpouses !== false) {
        item.appendChild(this.detail(this.text('Spouse', 'spouse'), person.s));
    }
    if (this.options.searchParents !== false) {
        if (person.f) {
            item.appendChild(this.detail(this.text('Father', 'father'), [person.f]));
        }
        if (person.m) {
            item.appendChild(this.detail(this.text('Mother', 'mother'), [person.m]));
        }
    }
    if (person.r) {
        item.appendChild(this.detail('', person.r));
    }
    if (person.p && this.options.showPlaces) {
        var places = this.data.places || [];
        var placeLine = document.createElement('span');
        placeLine.className = 'search-detail';
        placeLine.textContent = this.text('Place', 'place') + ' ' +
            person.p.map(function (number) { return places[number]; }).join('; ');
        item.appendChild(placeLine);
    }
    return item;
};

QVSearch.prototype.show = function () {
    var search = this;
    if (this.matches.length === 0) {
        this.showMessage(this.text('NoMatches', 'No matches found.'));
        return;
    }
    this.results.textContent = '';
    if (this.loose) {
        var note = document.createElement('p');
        note.className = 'search-message';
        note.textContent = this.text('NotClose', 'No close matches.');
        this.results.appendChild(note);
    }
    var last = Math.min(this.first + this.pageSize(), this.matches.length);
    var counts = document.createElement('p');
    counts.className = 'search-counts';
    counts.textContent = this.text('Results', 'Showing %1 to %2 of %3')
        .replace('%1', this.first + 1).replace('%2', last).replace('%3', this.matches.length);
    this.results.appendChild(counts);
    var list = document.createElement('ol');
    list.start = this.first + 1;
    for (var i = this.first; i < last; i++) {
        list.appendChild(this.resultItem(this.matches[i]));
    }
    this.results.appendChild(list);
    var nav = document.createElement('p');
    nav.className = 'search-nav';
    var button = function (caption, first) {
        var element = document.createElement('button');
        element.type = 'button';
        element.textContent = caption;
        element.addEventListener('click', function () {
            search.first = first;
            search.show();
        });
        nav.appendChild(element);
    };
    if (this.first > 0) {
        button(this.text('Previous', 'Previous'), Math.max(0, this.first - this.pageSize()));
    }
    if (last < this.matches.length) {
        button(this.text('Next', 'Next'), last);
    }
    if (nav.childNodes.length) {
        this.results.appendChild(nav);
    }
};
