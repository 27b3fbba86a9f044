// The interactive maps of custom pages. The page's script makes each map with qvGoogleMap or
// qvBingMap ({elementID, center: {y: latitude, x: longitude}, zoom, mapType, key}) and adds
// its markers and lines through map.mapItems: addMarker({name, points, iconName,
// showCoordinates, text}), addPolyline({inItemList, lineColor, lineWidth, points}) and
// refreshList(selector), which fills the list of markers beside the map. Names are shown as
// text; a marker's text is the popup's HTML, written by the site. Google maps start when the
// page is ready; Bing maps wait in qv.bingMaps until the asynchronously loaded control calls
// addBingMaps.
var qv = window.qv || {};
qv.bingMaps = qv.bingMaps || [];

qv.mapNumber = function (value, fallback) {
    var number = Number(value);
    return value === null || value === undefined || value === '' || isNaN(number) ?
        fallback : number;
};

// The site carries no marker pictures yet: every marker takes the library's own.
qv.mapIconAddress = function () {
    return '';
};

// The markers of one map, whatever library draws it: the library-specific part is draw.
qv.MapItems = function (draw) {
    this.draw = draw;
    this.markers = [];
};

qv.MapItems.prototype.addMarker = function (options) {
    var point = (options.points || [])[0];
    if (!point || qv.mapNumber(point.y, null) === null || qv.mapNumber(point.x, null) === null) {
        return;
    }
    var marker = {
        name: String(options.name || ''),
        y: Number(point.y),
        x: Number(point.x),
        text: String(options.text || ''),
        showCoordinates: options.showCoordinates !== false,
        icon: qv.mapIconAddress(options.iconName)
    };
    marker.handle = this.draw.marker(marker, this.popupContent(marker));
    this.markers.push(marker);
};

qv.MapItems.prototype.addPolyline = function (options) {
    var points = [];
    (options.points || []).forEach(function (point) {
        if (qv.mapNumber(point.y, null) !== null && qv.mapNumber(point.x, null) !== null) {
            points.push({ y: Number(point.y), x: Number(point.x) });
        }
    });
    if (points.length > 1) {
        this.draw.line(points, String(options.lineColor || 'blue'),
            qv.mapNumber(options.lineWidth, 3));
    }
};

qv.MapItems.prototype.popupContent = function (marker) {
    var box = document.createElement('div');
    box.className = 'smpopup';
    var title = document.createElement('div');
    title.className = 'smpopup-title';
    title.textContent = marker.name;
    box.appendChild(title);
    if (marker.showCoordinates) {
        var where = document.createElement('div');
        where.className = 'smpopup-coordinates';
        where.textContent = marker.y + ', ' + marker.x;
        box.appendChild(where);
    }
    var text = document.createElement('div');
    text.innerHTML = marker.text;
    box.appendChild(text);
    return box;
};

qv.MapItems.prototype.refreshList = function (selector) {
    var list = document.querySelector(selector);
    if (!list) {
        return;
    }
    list.textContent = '';
    var draw = this.draw;
    this.markers.forEach(function (marker) {
        var item = document.createElement('li');
        if (draw === qv.noMapDraw) {
            // Without a map the list is the map: each place with what happened there.
            item.appendChild(qv.MapItems.prototype.popupContent(marker));
            list.appendChild(item);
            return;
        }
        var link = document.createElement('a');
        link.href = '#';
        link.textContent = marker.name;
        link.addEventListener('click', function (event) {
            event.preventDefault();
            draw.open(marker);
        });
        item.appendChild(link);
        list.appendChild(item);
    });
};

function qvGoogleMap(options) {
    var element = document.getElementById(options.elementID);
    var maps = window.google && window.google.maps;
    var types = { Road: 'roadmap', Aerial: 'satellite', Hybrid: 'hybrid', Terrain: 'terrain' };
    var center = options.center || {};
    if (!element || !maps) {
        qv.noMap(element);
        this.mapItems = new qv.MapItems(qv.noMapDraw);
        return;
    }
    var map = new maps.Map(element, {
        center: { lat: qv.mapNumber(center.y, 0), lng: qv.mapNumber(center.x, 0) },
        zoom: qv.mapNumber(options.zoom, 14),
        mapTypeId: types[options.mapType] || 'roadmap'
    });
    var popup = new maps.InfoWindow();
    this.map = map;
    this.mapItems = new qv.MapItems({
        marker: function (marker, content) {
            var handle = new maps.Marker({
                position: { lat: marker.y, lng: marker.x },
                map: map,
                title: marker.name,
                icon: marker.icon || undefined
            });
            handle.addListener('click', function () {
                popup.setContent(content);
                popup.open(map, handle);
            });
            marker.content = content;
            return handle;
        },
        line: function (points, color, width) {
            new maps.Polyline({
                map: map,
                path: points.map(function (p) { return { lat: p.y, lng: p.x }; }),
                strokeColor: color,
                strokeWeight: width
            });
        },
        open: function (marker) {
            popup.setContent(marker.content);
            popup.open(map, marker.handle);
        }
    });
}

function qvBingMap(options) {
    var element = document.getElementById(options.elementID);
    var maps = window.Microsoft && window.Microsoft.Maps;
    var center = options.center || {};
    if (!element || !maps) {
        qv.noMap(element);
        this.mapItems = new qv.MapItems(qv.noMapDraw);
        return;
    }
    var types = { Road: maps.MapTypeId.road, Aerial: maps.MapTypeId.aerial,
        Hybrid: maps.MapTypeId.aerial, Terrain: maps.MapTypeId.canvasLight };
    var settings = {
        center: new maps.Location(qv.mapNumber(center.y, 0), qv.mapNumber(center.x, 0)),
        zoom: qv.mapNumber(options.zoom, 14),
        mapTypeId: types[options.mapType] || maps.MapTypeId.road
    };
    if (options.key) {
        settings.credentials = options.key;
    }
    var map = new maps.Map(element, settings);
    var popup = new maps.Infobox(map.getCenter(), { visible: false });
    popup.setMap(map);
    this.map = map;
    this.mapItems = new qv.MapItems({
        marker: function (marker, content) {
            var pushpin = new maps.Pushpin(new maps.Location(marker.y, marker.x),
                marker.icon ? { icon: marker.icon, title: marker.name } : { title: marker.name });
            maps.Events.addHandler(pushpin, 'click', function () {
                popup.setOptions({ location: pushpin.getLocation(), htmlContent: content.outerHTML,
                    visible: true });
            });
            map.entities.push(pushpin);
            marker.content = content;
            return pushpin;
        },
        line: function (points, color, width) {
            map.entities.push(new maps.Polyline(points.map(function (p) {
                return new maps.Location(p.y, p.x);
            }), { strokeColor: color, strokeThickness: width }));
        },
        open: function (marker) {
            popup.setOptions({ location: marker.handle.getLocation(),
                htmlContent: marker.content.outerHTML, visible: true });
        }
    });
}

// Without the library (offline, or no key) the map's box says so and the page keeps its list of
// places. A map whose library never called it back (a Bing control that did not load) says so
// once the page has loaded.
qv.noMap = function (element) {
    if (!element || element.querySelector('.smnomap')) {
        return;
    }
    var note = document.createElement('p');
    note.className = 'smnomap';
    note.textContent = 'The map could not be loaded';
    element.appendChild(note);
};

window.addEventListener('load', function () {
    var boxes = document.querySelectorAll('.smmap');
    for (var i = 0; i < boxes.length; i++) {
        if (!boxes[i].firstChild) {
            qv.noMap(boxes[i]);
        }
    }
});

qv.noMapDraw = {
    marker: function () { return null; },
    line: function () {},
    open: function () {}
};

// The Bing control calls this once it has loaded; maps queued later start at once.
function addBingMaps() {
    var waiting = qv.bingMaps;
    qv.bingMaps = { push: function (start) { start(); } };
    waiting.forEach(function (start) { start(); });
}
