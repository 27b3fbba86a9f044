// The slide shows of custom pages. Each show is a frame whose child blocks are the slides (the
// first one visible); the page's ready script starts it with qv.slideShow. The options come
// from the site: fx ('fade', the default, or 'none') and speed (milliseconds of the fade) from
// the show's own parameters, timeout (milliseconds per slide, 0 for no automatic change),
// pager (the thumbnail list: id, position, width, thumbWidth, thumbHeight), prev, next and
// play (selectors of the buttons) and pause (1: pause while the pointer is over the show).
// The frame takes the keyboard focus: the left and right arrow keys change the slide.
var qv = window.qv || {};

qv.slideShow = function (selector, options, paused) {
    var frame = document.querySelector(selector);
    if (!frame) {
        return;
    }
    options = options || {};
    var slides = Array.prototype.slice.call(frame.children);
    var timeout = options.timeout === undefined ? 4000 : Number(options.timeout) || 0;
    var speed = options.speed === undefined ? 500 : Number(options.speed) || 0;
    var fade = options.fx !== 'none' && speed > 0 &&
        !(window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches);
    var current = 0;
    var timer = null;
    var hovering = false;
    var pagerEntries = [];

    slides.forEach(function (slide) {
        slide.style.overflow = 'hidden';
    });

    function all(list) {
        return list ? Array.prototype.slice.call(document.querySelectorAll(list)) : [];
    }

    function schedule() {
        window.clearTimeout(timer);
        timer = null;
        if (!frame.cyclePause && !hovering && timeout > 0 && slides.length > 1) {
            timer = window.setTimeout(function () {
                go(current + 1);
            }, timeout);
        }
    }

    function markPager() {
        pagerEntries.forEach(function (entry, index) {
            var active = index === current;
            entry.className = active ? 'activeSlide' : '';
            var button = entry.querySelector('button');
            if (button) {
                button.setAttribute('aria-current', active ? 'true' : 'false');
            }
        });
    }

    function go(index) {
        if (!slides.length) {
            return;
        }
        var next = (index % slides.length + slides.length) % slides.length;
        if (next !== current) {
            slides[current].style.display = 'none';
            var slide = slides[next];
            if (fade) {
                slide.style.transition = 'none';
                slide.style.opacity = '0';
                slide.style.display = '';
                void slide.offsetWidth; // the browser must see opacity 0 before the fade
                slide.style.transition = 'opacity ' + speed + 'ms';
                slide.style.opacity = '1';
            } else {
                slide.style.display = '';
            }
            current = next;
            markPager();
        }
        schedule();
    }

    function label(button, text, symbol) {
        button.type = 'button';
        button.setAttribute('aria-label', text);
        button.title = text;
        if (!button.textContent || button.getAttribute('data-qv-symbol')) {
            button.textContent = symbol;
            button.setAttribute('data-qv-symbol', '1');
        }
    }

    var playButtons = all(options.play);
    function showPlayState() {
        playButtons.forEach(function (button) {
            var playing = !frame.cyclePause;
            button.classList.toggle('iconpause', playing);
            button.classList.toggle('iconplay', !playing);
            label(button, playing ? 'Pause' : 'Play', playing ? '\u275a\u275a' : '\u25b6');
        });
    }

    frame.cyclePause = !!paused;

    if (options.pager && slides.length) {
        var pager = options.pager;
        var list = document.createElement('ul');
        list.className = 'slsthumbs slsthumbs' + (pager.position || '');
        list.id = pager.id;
        // Beside the frame, in the room the show's width keeps for it.
        list.style.cssText = 'width:' + (pager.width || 160) + 'px;float:' +
            (pager.position === 'right' ? 'right' : 'left') +
            ';margin:0 4px;padding:0;list-style:none;';
        frame.style.cssFloat = 'left';
        var clearing = frame.parentNode.querySelector('.stretch');
        if (clearing) {
            clearing.style.clear = 'both';
        }
        frame.parentNode.insertBefore(list, frame);
        slides.forEach(function (slide, index) {
            var entry = qv.divAnchorBuilder(index, slide, pager.thumbWidth, pager.thumbHeight);
            entry.querySelector('button').addEventListener('click', function () {
                go(index);
            });
            list.appendChild(entry);
            pagerEntries.push(entry);
        });
        markPager();
    }

    all(options.prev).forEach(function (button) {
        label(button, 'Previous slide', '\u2039');
        button.addEventListener('click', function () {
            go(current - 1);
        });
    });
    all(options.next).forEach(function (button) {
        label(button, 'Next slide', '\u203a');
        button.addEventListener('click', function () {
            go(current + 1);
        });
    });
    playButtons.forEach(function (button) {
        button.addEventListener('click', function () {
            frame.cyclePause = !frame.cyclePause;
            showPlayState();
            if (frame.cyclePause) {
                schedule();
            } else {
                go(current + 1);
            }
        });
    });
    showPlayState();

    if (options.pause) {
        frame.addEventListener('mouseenter', function () {
            hovering = true;
            schedule();
        });
        frame.addEventListener('mouseleave', function () {
            hovering = false;
            schedule();
        });
    }

    frame.tabIndex = 0;
    frame.setAttribute('role', 'region');
    frame.setAttribute('aria-roledescription', 'slide show');
    frame.setAttribute('aria-label', 'Slide show: left and right arrow keys change the slide');
    frame.addEventListener('keydown', function (event) {
        if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
            event.preventDefault();
            go(current + (event.key === 'ArrowLeft' ? -1 : 1));
        }
    });

    all('div.slscontrols').forEach(function (row) {
        row.style.display = '';
        row.style.clear = 'both';
    });
    schedule();
};

// A pager entry of a slide: a button with a thumbnail of the slide's image at the given size
// (the image's own proportions when a size is 0 or missing).
qv.divAnchorBuilder = function (index, slide, width, height) {
    var entry = document.createElement('li');
    var button = document.createElement('button');
    button.type = 'button';
    button.setAttribute('aria-label', 'Slide ' + (index + 1));
    var image = slide.querySelector('img');
    if (image) {
        var thumb = document.createElement('img');
        thumb.src = image.getAttribute('src');
        thumb.alt = '';
        if (width > 0) {
            thumb.width = width;
        }
        if (height > 0) {
            thumb.height = height;
        }
        if (!(width > 0) && !(height > 0)) {
            thumb.style.maxWidth = '100%';
        }
        button.appendChild(thumb);
    } else {
        button.textContent = String(index + 1);
    }
    entry.appendChild(button);
    return entry;
};
