// The slide shows of custom pages. Each show is a frame whose child blocks are the slides (the
// first one visible); the page's ready script starts it with qv.slideShow. The options come
// from the site: fx (a name of qv.slideTransitions, 'fade' by default and for a name it does
// not know; several names separated by commas take turns) and speed (milliseconds of the
// transition) from the show's own parameters, timeout (milliseconds per slide, 0 for no
// automatic change), pager (the thumbnail list: id, position, width, thumbWidth, thumbHeight),
// prev, next and play (selectors of the buttons) and pause (1: pause while the pointer is over
// the show).
// The frame takes the keyboard focus: the left and right arrow keys change the slide.
var qv = window.qv || {};

// How each transition moves the slides: the incoming slide's look at the start (it ends as
// itself), the outgoing slide's look at the end (without one the outgoing slide goes at once),
// under: the incoming slide lies beneath the outgoing one, origin: the point a slide grows from,
// inTurn: the outgoing slide takes the first half of the time and the incoming one the second.
// None moves when the visitor asks for reduced motion.
qv.slideTransitions = {
    none: null,
    fade: {from: {opacity: '0'}},
    fadeZoom: {from: {opacity: '0', transform: 'scale(0)'}, to: {opacity: '0'}},
    zoom: {from: {transform: 'scale(0)'}, to: {transform: 'scale(0)'}},
    scrollLeft: {from: {transform: 'translateX(100%)'}, to: {transform: 'translateX(-100%)'}},
    scrollRight: {from: {transform: 'translateX(-100%)'}, to: {transform: 'translateX(100%)'}},
    scrollUp: {from: {transform: 'translateY(100%)'}, to: {transform: 'translateY(-100%)'}},
    scrollDown: {from: {transform: 'translateY(-100%)'}, to: {transform: 'translateY(100%)'}},
    slideX: {from: {transform: 'scaleX(0)'}, to: {transform: 'scaleX(0)'}, inTurn: true,
        origin: 'left'},
    slideY: {from: {transform: 'scaleY(0)'}, to: {transform: 'scaleY(0)'}, inTurn: true,
        origin: 'top'},
    curtainX: {from: {transform: 'scaleX(0)'}, to: {transform: 'scaleX(0)'}, inTurn: true},
    curtainY: {from: {transform: 'scaleY(0)'}, to: {transform: 'scaleY(0)'}, inTurn: true},
    cover: {from: {transform: 'translateX(100%)'}, to: {}},
    uncover: {from: {}, to: {transform: 'translateX(-100%)'}, under: true},
    blindX: {from: {}, to: {transform: 'translateX(100%)'}, under: true},
    blindY: {from: {}, to: {transform: 'translateY(100%)'}, under: true},
    growX: {from: {transform: 'scaleX(0)'}, to: {}},
    growY: {from: {transform: 'scaleY(0)'}, to: {}},
    turnUp: {from: {transform: 'scaleY(0)'}, to: {}, origin: 'bottom'},
    turnDown: {from: {transform: 'scaleY(0)'}, to: {}, origin: 'top'},
    turnLeft: {from: {transform: 'scaleX(0)'}, to: {}, origin: 'right'},
    turnRight: {from: {transform: 'scaleX(0)'}, to: {}, origin: 'left'},
    toss: {from: {}, to: {transform: 'translate(-100%,-50%) rotate(-30deg)', opacity: '0'},
        under: true},
    shuffle: {from: {}, to: {transform: 'translateX(-100%) rotate(-10deg) scale(0.8)',
        opacity: '0'}, under: true},
    wipe: {from: {clipPath: 'inset(0 100% 0 0)'}, to: {}}
};

qv.slideShow = function (selector, options, paused) {
    var frame = document.querySelector(selector);
    if (!frame) {
        return;
    }
    options = options || {};
    var slides = Array.prototype.slice.call(frame.children);
    var timeout = options.timeout === undefined ? 4000 : Number(options.timeout) || 0;
    var speed = options.speed === undefined ? 500 : Number(options.speed) || 0;
    var moving = speed > 0 &&
        !(window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches);
    var effects = String(options.fx || 'fade').split(',').map(function (name) {
        return name.trim();
    }).filter(Boolean);
    var turn = 0;
    var finish = null;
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

    // The transition of this change: the next of the show's names, scrollHorz and scrollVert
    // running backwards when the show goes back.
    function transitionFor(back) {
        var name = effects.length ? effects[turn++ % effects.length] : 'fade';
        if (name === 'scrollHorz' || name === 'scrollVert') {
            name = {scrollHorz: ['scrollLeft', 'scrollRight'],
                scrollVert: ['scrollUp', 'scrollDown']}[name][back ? 1 : 0];
        }
        var known = Object.prototype.hasOwnProperty.call(qv.slideTransitions, name);
        return moving ? qv.slideTransitions[known ? name : 'fade'] : null;
    }

    function restyle(slide, look, time, delay) {
        slide.style.transition = ['transform', 'opacity', 'clip-path'].map(function (property) {
            return property + ' ' + time + 'ms ' + (delay || 0) + 'ms';
        }).join(',');
        Object.keys(look).forEach(function (property) {
            slide.style[property] = look[property];
        });
    }

    function change(outgoing, incoming, transition) {
        if (finish) {
            finish();
        }
        if (!transition) {
            outgoing.style.display = 'none';
            incoming.style.display = '';
            return;
        }
        var frameStyle = frame.style.cssText;
        if (transition.to) {
            // The outgoing slide stays where it is, over or under the incoming one, inside the
            // frame.
            frame.style.overflow = 'hidden';
            if (window.getComputedStyle(frame).position === 'static') {
                frame.style.position = 'relative';
            }
            outgoing.style.cssText += ';position:absolute;top:' + outgoing.offsetTop + 'px;left:' +
                outgoing.offsetLeft + 'px;width:' + outgoing.offsetWidth + 'px;z-index:' +
                (transition.under ? 2 : 0);
            incoming.style.position = 'relative';
            incoming.style.zIndex = '1';
        } else {
            outgoing.style.display = 'none';
        }
        var half = transition.inTurn ? speed / 2 : speed;
        incoming.style.transformOrigin = transition.origin || '';
        restyle(incoming, transition.from, 0);
        incoming.style.display = '';
        void incoming.offsetWidth; // the browser must see the start before the transition
        restyle(incoming, {transform: '', opacity: '', clipPath: ''}, half,
            transition.inTurn ? half : 0);
        if (transition.to) {
            outgoing.style.transformOrigin = transition.origin || '';
            restyle(outgoing, transition.to, half);
        }
        var ending = window.setTimeout(function () {
            finish();
        }, speed);
        finish = function () {
            window.clearTimeout(ending);
            finish = null;
            frame.style.cssText = frameStyle;
            outgoing.style.cssText = 'overflow:hidden;display:none';
            incoming.style.cssText = 'overflow:hidden';
        };
    }

    function go(index) {
        if (!slides.length) {
            return;
        }
        var next = (index % slides.length + slides.length) % slides.length;
        if (next !== current) {
            change(slides[current], slides[next], transitionFor(index < current));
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
