// The image box of exhibit thumbnails: a thumbnail link (class "qvlb") inside an exhibit block
// of the given class opens the full image over the page instead of leaving it. The box shows
// the image with its title, a link that opens the image file on its own and a close button;
// Escape, the close button or a click beside the image closes it and gives the focus back.
var qv = window.qv || {};

qv.addExhibitLights = function (blockClass, openImageTooltip, goToPageTooltip) {
    qv.bindImageBox(document.querySelectorAll('.' + blockClass + ' a.qvlb'), openImageTooltip,
        goToPageTooltip);
};

// Plain clicks on the links open the image box; clicks with a modifier key keep their way.
qv.bindImageBox = function (links, openImageTooltip, goToPageTooltip) {
    if (!links.length) {
        return;
    }
    var box = qv.imageBox || (qv.imageBox = qv.makeImageBox());
    Array.prototype.forEach.call(links, function (link) {
        link.addEventListener('click', function (event) {
            if (event.ctrlKey || event.shiftKey || event.metaKey || event.button !== 0) {
                return;
            }
            event.preventDefault();
            box.show(link, openImageTooltip, goToPageTooltip);
        });
    });
};

// The lightbox of a thumbnail gallery: in the block with that id, the links of the boxes of
// that class open their image over the page. A link of class "qvlbPage" goes to the page that
// shows the exhibit and names its image in "rel"; the box then offers both. Links to other
// files (documents) are left as they are.
qv.addLightBoxes = function (blockId, boxClass, openImageTooltip, goToPageTooltip) {
    var block = document.getElementById(blockId);
    if (!block) {
        return;
    }
    qv.bindImageBox(block.querySelectorAll('.' + boxClass + ' a.qvlbPage[rel]'),
        openImageTooltip, goToPageTooltip);
};

qv.makeImageBox = function () {
    var overlay = document.createElement('div');
    overlay.className = 'qv-imagebox';
    overlay.setAttribute('role', 'dialog');
    overlay.setAttribute('aria-modal', 'true');
    overlay.style.cssText = 'display:none;position:fixed;inset:0;z-index:1000;' +
        'background:rgba(0,0,0,0.8);align-items:center;justify-content:center;';
    var frame = document.createElement('figure');
    frame.style.cssText = 'margin:0;max-width:95vw;max-height:95vh;text-align:center;' +
        'background:#fff;padding:8px;border-radius:4px;';
    var image = document.createElement('img');
    image.style.cssText = 'max-width:90vw;max-height:80vh;display:block;margin:0 auto;';
    var caption = document.createElement('figcaption');
    caption.style.cssText = 'color:#222;padding:6px 0 0 0;';
    var title = document.createElement('span');
    var open = document.createElement('a');
    open.style.cssText = 'margin-left:1em;';
    var page = document.createElement('a');
    page.style.cssText = 'margin-left:1em;';
    var close = document.createElement('button');
    close.type = 'button';
    close.textContent = '\u00d7';
    close.setAttribute('aria-label', 'Close');
    close.style.cssText = 'margin-left:1em;font-size:1.2em;cursor:pointer;';
    caption.appendChild(title);
    caption.appendChild(open);
    caption.appendChild(page);
    caption.appendChild(close);
    frame.appendChild(image);
    frame.appendChild(caption);
    overlay.appendChild(frame);
    document.body.appendChild(overlay);

    var opener = null;
    function hide() {
        overlay.style.display = 'none';
        image.removeAttribute('src');
        if (opener) {
            opener.focus();
        }
    }
    close.addEventListener('click', hide);
    overlay.addEventListener('click', function (event) {
        if (event.target === overlay) {
            hide();
        }
    });
    document.addEventListener('keydown', function (event) {
        if (event.key === 'Escape' && overlay.style.display !== 'none') {
            hide();
        }
    });
    return {
        show: function (link, openImageTooltip, goToPageTooltip) {
            opener = link;
            var thumbnail = link.querySelector('img');
            // A gallery link goes to a page and names its image in "rel".
            var onPage = link.classList.contains('qvlbPage') && link.getAttribute('rel');
            var source = onPage ? new URL(link.getAttribute('rel'), document.baseURI).href
                : link.href;
            image.src = source;
            image.alt = thumbnail ? thumbnail.alt : '';
            title.textContent = link.title || '';
            open.href = source;
            open.textContent = openImageTooltip || source;
            page.style.display = onPage ? '' : 'none';
            page.href = onPage ? link.href : '';
            page.textContent = onPage ? (goToPageTooltip || link.href) : '';
            overlay.setAttribute('aria-label', link.title || image.alt || openImageTooltip || '');
            overlay.style.display = 'flex';
            close.focus();
        }
    };
};
