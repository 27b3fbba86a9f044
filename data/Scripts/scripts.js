// The site's shared page scripts: the "qv" object that holds the page's script objects, a
// small stand-in for jQuery's $(document).ready on pages that do not load jQuery, the address
// of a person page, the search data object and the ID lookup form.
var qv = window.qv || {};

if (typeof window.$ !== 'function') {
    window.$ = function () {
        return {
            ready: function (callback) {
                if (document.readyState === 'loading') {
                    document.addEventListener('DOMContentLoaded', callback);
                } else {
                    callback();
                }
            }
        };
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
        message.hidden = false;
    }
};
