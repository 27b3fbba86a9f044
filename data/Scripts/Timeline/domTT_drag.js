/* Tooltips follow the mouse (domTT.move); they are not dragged. Kept so that pages that load
   this file find it. */
