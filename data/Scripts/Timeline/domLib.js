/* Small helpers of the timeline tooltips: page position of a mouse event. */
var domLib = {
  mousePosition: function (event) {
    var e = event || window.event;
    var doc = document.documentElement;
    return {
      x: e.pageX !== undefined ? e.pageX : e.clientX + doc.scrollLeft,
      y: e.pageY !== undefined ? e.pageY : e.clientY + doc.scrollTop
    };
  }
};
