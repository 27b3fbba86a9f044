// The calendar items of a custom page. The page calls initCalendar(id, data) for each one;
// data holds range ("Month" or "Day"), filetype (the page suffix without its full stop),
// stringNoEvents, days (Sunday first), months (January first) and events, each
// {m: month, d: day (0 when unknown), p: people, n: note}, where every person is
// [group, page, reference ID, name] with the first three empty for a person without a page.
// Events recur every year: the calendar shows them on their day in any year. The month view
// is a table of weeks, or, where seven columns cannot show every word whole (on a phone), a
// list of the days that have events; events without a day are listed below it.
(function () {
    'use strict';

    function element(tag, className, text) {
        var node = document.createElement(tag);
        if (className) {
            node.className = className;
        }
        if (text !== undefined) {
            node.textContent = text;
        }
        return node;
    }

    function personHref(person, filetype) {
        if (window.qv && typeof window.qv.personHref === 'function') {
            return window.qv.personHref(person[0], person[1], person[2], filetype);
        }
        var suffix = filetype ? '.' + filetype : '';
        var folder = person[0] === undefined || person[0] === '' ? '' : 'g' + person[0] + '/';
        return folder + 'p' + person[1] + suffix + '#i' + person[2];
    }

    // The names come formatted as page text by the build (character references, the site's
    // markup of names), so they are set as markup; the note is plain text.
    function eventEntry(event, filetype) {
        var entry = element('div', 'calevent');
        var people = event.p || [];
        for (var i = 0; i < people.length; i++) {
            var person = people[i];
            if (i > 0) {
                entry.appendChild(document.createTextNode(', '));
            }
            var name;
            if (person[1] === undefined || person[1] === '') {
                name = element('span', 'calname');
            } else {
                name = element('a', 'calname');
                name.href = personHref(person, filetype);
            }
            name.innerHTML = person[3] || '';
            entry.appendChild(name);
        }
        if (event.n) {
            entry.appendChild(document.createTextNode(' '));
            entry.appendChild(element('span', 'calnote', event.n));
        }
        return entry;
    }

    // The number of events a month shows: those on one of its days and those without a day.
    function eventsOfMonth(data, month, length) {
        var count = 0;
        for (var i = 0; i < data.events.length; i++) {
            var event = data.events[i];
            if (event.m === month && event.d <= length) {
                count++;
            }
        }
        return count;
    }

    function eventsOn(data, month, day) {
        var found = [];
        for (var i = 0; i < data.events.length; i++) {
            var event = data.events[i];
            if (event.m === month && event.d === day) {
                found.push(event);
            }
        }
        return found;
    }

    function navigation(title, onPrevious, onNext) {
        var bar = element('div', 'calnav');
        var previous = element('button', 'calprev', '\u25C0');
        var next = element('button', 'calnext', '\u25B6');
        previous.type = next.type = 'button';
        previous.setAttribute('aria-label', 'Previous');
        next.setAttribute('aria-label', 'Next');
        previous.addEventListener('click', onPrevious);
        next.addEventListener('click', onNext);
        bar.appendChild(previous);
        bar.appendChild(element('span', 'calmonth', title));
        bar.appendChild(next);
        return bar;
    }

    // The month as a table of weeks: the day names as column headings, each day a cell with
    // its events.
    function monthTable(data, year, month) {
        var table = element('table', 'calmonthtable');
        var head = table.createTHead().insertRow();
        for (var d = 0; d < 7; d++) {
            var th = element('th', '', data.days[d]);
            th.scope = 'col';
            head.appendChild(th);
        }
        var body = table.createTBody();
        var first = new Date(year, month, 1).getDay();
        var length = new Date(year, month + 1, 0).getDate();
        var row = body.insertRow();
        for (var blank = 0; blank < first; blank++) {
            row.insertCell().className = 'calempty';
        }
        for (var day = 1; day <= length; day++) {
            if ((first + day - 1) % 7 === 0 && day > 1) {
                row = body.insertRow();
            }
            var cell = row.insertCell();
            cell.appendChild(element('div', 'caldate', String(day)));
            var events = eventsOn(data, month + 1, day);
            if (events.length) {
                cell.className = 'calhas';
            }
            for (var e = 0; e < events.length; e++) {
                cell.appendChild(eventEntry(events[e], data.filetype));
            }
        }
        while (row.cells.length < 7) {
            row.insertCell().className = 'calempty';
        }
        return table;
    }

    // The month as a list of the days that have events, each under its weekday and date: what
    // a box too narrow for seven columns shows.
    function monthList(data, year, month) {
        var list = element('ul', 'calmonthlist');
        var length = new Date(year, month + 1, 0).getDate();
        for (var day = 1; day <= length; day++) {
            var events = eventsOn(data, month + 1, day);
            if (!events.length) {
                continue;
            }
            var item = element('li', 'calhas');
            var weekday = data.days[new Date(year, month, day).getDay()];
            item.appendChild(element('div', 'caldate', weekday + ' ' + day));
            for (var e = 0; e < events.length; e++) {
                item.appendChild(eventEntry(events[e], data.filetype));
            }
            list.appendChild(item);
        }
        return list;
    }

    // Whether a drawn table shows every word of its headings and days whole: a cell whose
    // longest word is wider than the cell overflows it (the table does not break words).
    function fitsWhole(table) {
        if (!table.offsetWidth) {
            return true; // not shown now: measured again when the window changes
        }
        var cells = table.querySelectorAll('th, td');
        for (var i = 0; i < cells.length; i++) {
            if (cells[i].scrollWidth > cells[i].clientWidth + 1) {
                return false;
            }
        }
        return true;
    }

    function drawMonth(box, data, year, month) {
        box.textContent = '';
        box.appendChild(navigation(data.months[month] + ' ' + year, function () {
            drawMonth(box, data, month === 0 ? year - 1 : year, (month + 11) % 12);
        }, function () {
            drawMonth(box, data, month === 11 ? year + 1 : year, (month + 1) % 12);
        }));
        var table = monthTable(data, year, month);
        box.appendChild(table);
        if (!fitsWhole(table)) {
            var days = monthList(data, year, month);
            if (days.firstChild) {
                box.replaceChild(days, table);
            } else {
                box.removeChild(table);
            }
        }
        var shown = eventsOfMonth(data, month + 1, new Date(year, month + 1, 0).getDate());
        var undated = eventsOn(data, month + 1, 0);
        if (undated.length) {
            var list = element('div', 'calundated');
            for (var u = 0; u < undated.length; u++) {
                list.appendChild(eventEntry(undated[u], data.filetype));
            }
            box.appendChild(list);
        }
        if (!shown) {
            box.appendChild(element('div', 'calnoevents', data.stringNoEvents));
        }
        box.redraw = function () {
            drawMonth(box, data, year, month);
        };
    }

    function drawDay(box, data, date) {
        box.textContent = '';
        var month = date.getMonth();
        var day = date.getDate();
        var title = data.days[date.getDay()] + ' ' + day + ' ' + data.months[month];
        box.appendChild(navigation(title, function () {
            drawDay(box, data, new Date(date.getFullYear(), month, day - 1));
        }, function () {
            drawDay(box, data, new Date(date.getFullYear(), month, day + 1));
        }));
        var events = eventsOn(data, month + 1, day);
        for (var e = 0; e < events.length; e++) {
            box.appendChild(eventEntry(events[e], data.filetype));
        }
        if (!events.length) {
            box.appendChild(element('div', 'calnoevents', data.stringNoEvents));
        }
    }

    window.initCalendar = function (id, data) {
        var container = document.getElementById(id);
        if (!container) {
            return;
        }
        data.events = data.events || [];
        var today = new Date();
        if (data.range === 'Day') {
            var day = container.querySelector('.calday');
            if (day) {
                drawDay(day, data, today);
            }
            return;
        }
        var table = container.querySelector('.caltable');
        if (table) {
            drawMonth(table, data, today.getFullYear(), today.getMonth());
            redrawWhenResized(table);
        }
    };

    // A month drawn again when the window's width changes, or its fonts have come, as a table
    // or a list as it then fits.
    function redrawWhenResized(box) {
        if (document.fonts && document.fonts.status !== 'loaded') {
            document.fonts.ready.then(function () {
                box.redraw();
            });
        }
        var width = window.innerWidth;
        var pending = false;
        window.addEventListener('resize', function () {
            if (pending || window.innerWidth === width) {
                return;
            }
            pending = true;
            window.requestAnimationFrame(function () {
                pending = false;
                width = window.innerWidth;
                box.redraw();
            });
        });
    }
})();
