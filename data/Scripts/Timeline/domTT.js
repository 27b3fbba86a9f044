/* Timeline tooltips: tip(el, event, text) and tipcap(el, event, text, caption) show an HTML
   tooltip (class domTT, with div.caption and div.contents) beside the mouse while it is over
   el. The page's own styles give the tooltip its look. */
var domTT = {
  box: null,
  show: function (el, event, text, caption) {
    var box = domTT.box;
    if (!box) {
      box = document.createElement('div');
      box.className = 'domTT';
      box.style.position = 'absolute';
      box.style.zIndex = '1000';
      box.style.maxWidth = '320px';
      document.body.appendChild(box);
      domTT.box = box;
    }
    box.innerHTML = '';
    if (caption) {
      var cap = document.createElement('div');
      cap.className = 'caption';
      cap.innerHTML = caption;
      box.appendChild(cap);
    }
    var contents = document.createElement('div');
    contents.className = 'contents';
    contents.innerHTML = text;
    box.appendChild(contents);
    box.style.display = 'block';
    domTT.move(event);
    if (!el.domTTBound) {
      el.domTTBound = true;
      el.addEventListener('mousemove', domTT.move);
      el.addEventListener('mouseout', domTT.hide);
    }
  },
  move: function (event) {
    if (!domTT.box) return;
    var p = domLib.mousePosition(event);
    domTT.box.style.left = (p.x + 12) + 'px';
    domTT.box.style.top = (p.y + 16) + 'px';
  },
  hide: function () {
    if (domTT.box) domTT.box.style.display = 'none';
  }
};

function tip(el, event, text) {
  domTT.show(el, event, text, '');
}

function tipcap(el, event, text, caption) {
  domTT.show(el, event, text, caption);
}
