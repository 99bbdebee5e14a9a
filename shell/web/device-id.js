// The phone's device identifier for the event operator, over the game (the page's
// ?dispositivo): large, with a button that copies it and as a QR code the operator's own phone
// can read, until closed. qrcode.js (Debian's qrcode-generator) draws the code.
'use strict';
window.ravokShowDeviceId = (id) => {
  const style = document.createElement('style');
  style.textContent = `
    #device-id { position: fixed; inset: 0; z-index: 20; display: flex; flex-direction: column;
                 align-items: center; justify-content: center; gap: 1.2em; padding: 1.5em;
                 box-sizing: border-box; background: rgba(18, 20, 42, .96); color: #fff;
                 font: 16px/1.35 system-ui, "DejaVu Sans", sans-serif; text-align: center; }
    #device-id h2 { margin: 0; font-size: 20px; color: #ffce5c; }
    #device-id-text { font: bold min(5.6vw, 30px) monospace; user-select: all; white-space: nowrap; }
    #device-id-code { background: #fff; padding: 12px; border-radius: 8px; line-height: 0; }
    #device-id-code svg { width: min(60vw, 280px); height: auto; }
    #device-id button { padding: .7em 1.6em; border: 0; border-radius: 1.4em; color: #fff;
                        font: bold 18px system-ui, sans-serif; background: #e77014;
                        box-shadow: 0 3px 0 #964a0d; }
    #device-id button.close { background: #3a1e52; box-shadow: 0 3px 0 #1c0e28; }`;
  document.head.appendChild(style);

  const box = document.createElement('div');
  box.id = 'device-id';
  const title = document.createElement('h2');
  title.textContent = 'Identificador deste aparelho';
  const shown = document.createElement('div');
  shown.id = 'device-id-text';
  shown.textContent = id;
  const code = document.createElement('div');
  code.id = 'device-id-code';
  const qr = qrcode(0, 'M');
  qr.addData(id);
  qr.make();
  code.innerHTML = qr.createSvgTag({ cellSize: 4, margin: 0, scalable: true });
  const copy = document.createElement('button');
  copy.type = 'button';
  copy.id = 'device-id-copy';
  copy.textContent = 'Copiar';
  copy.onclick = async () => {
    try {
      await navigator.clipboard.writeText(id);
    } catch (error) {
      // A page without the clipboard's permission copies the way a selection does.
      const range = document.createRange();
      range.selectNodeContents(shown);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
      document.execCommand('copy');
    }
    copy.textContent = 'Copiado!';
  };
  const close = document.createElement('button');
  close.type = 'button';
  close.className = 'close';
  close.textContent = 'Fechar';
  close.onclick = () => box.remove();
  box.append(title, shown, code, copy, close);
  document.body.appendChild(box);
};
