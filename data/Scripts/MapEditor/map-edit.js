// The map editor page: the map of the item being edited, on which the user moves, zooms and
// draws markers and lines. "OK" puts the result on the clipboard as text for the map
// dialog's "Import from Editor": the line MAP-DETAILS, the lines Center, Type and Zoom, then
// one script statement per marker or line, drawn on the map object "map".
var qvMapEditor = (function () {
    var editedMap = null;
    var statements = [];

    // Every map the page makes is recorded, with the markers and lines its script adds, so
    // the additions made in earlier sessions are handed back too.
    var original = window.qvGoogleMap;
    window.qvGoogleMap = function (options) {
        original.call(this, options);
        editedMap = this;
        var items = this.mapItems;
        ['addMarker', 'addPolyline'].forEach(function (name) {
            var call = items[name];
            items[name] = function (details) {
                statements.push(statement(name, details));
                return call.call(items, details);
            };
        });
    };

    // A statement's options as script; "<" escaped so that no text can end the page's script
    // element.
    function statement(name, details) {
        return 'map.mapItems.' + name + '(' + JSON.stringify(details).replace(/</g, '\\u003c') +
            ');';
    }

    var typeNames = { roadmap: 'Road', satellite: 'Aerial', hybrid: 'Hybrid', terrain: 'Terrain' };

    function point(latLng) {
        return { y: Number(latLng.lat().toFixed(6)), x: Number(latLng.lng().toFixed(6)) };
    }

    function details() {
        var map = editedMap.map;
        var center = map.getCenter();
        var zoom = Math.min(20, Math.max(1, Math.round(map.getZoom())));
        var lines = ['MAP-DETAILS',
            'Center: ' + center.lat().toFixed(6) + ',' + center.lng().toFixed(6),
            'Type: ' + (typeNames[map.getMapTypeId()] || 'Road'),
            'Zoom: ' + zoom];
        return lines.concat(statements).join('\r\n') + '\r\n';
    }

    function copy(text, done) {
        if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(text).then(done, function () { fallbackCopy(text, done); });
        } else {
            fallbackCopy(text, done);
        }
    }

    function fallbackCopy(text, done) {
        var box = document.createElement('textarea');
        box.value = text;
        document.body.appendChild(box);
        box.select();
        document.execCommand('copy');
        document.body.removeChild(box);
        done();
    }

    function status(text) {
        document.getElementById('editor-status').textContent = text;
    }

    function startDrawing(map) {
        var drawing = new google.maps.drawing.DrawingManager({
            drawingControl: true,
            drawingControlOptions: {
                drawingModes: [google.maps.drawing.OverlayType.MARKER,
                    google.maps.drawing.OverlayType.POLYLINE]
            },
            polylineOptions: { strokeColor: 'blue', strokeWeight: 3 }
        });
        drawing.setMap(map);
        google.maps.event.addListener(drawing, 'markercomplete', function (marker) {
            var name = window.prompt('Marker name:', '') || '';
            statements.push(statement('addMarker',
                { name: name, points: [point(marker.getPosition())] }));
        });
        google.maps.event.addListener(drawing, 'polylinecomplete', function (line) {
            var points = line.getPath().getArray().map(point);
            statements.push(statement('addPolyline',
                { lineColor: 'blue', lineWidth: 3, points: points }));
        });
    }

    return {
        start: function () {
            document.getElementById('cancel').addEventListener('click', function () {
                window.close();
            });
            if (!editedMap || !editedMap.map) {
                status('The map could not be loaded.');
                return;
            }
            startDrawing(editedMap.map);
            document.getElementById('export').addEventListener('click', function () {
                copy(details(), function () {
                    status('The map details are on the clipboard: use "Import from Editor".');
                });
            });
        }
    };
})();
