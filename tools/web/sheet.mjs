// One picture of many screenshots: a grid drawn on a canvas by the browser itself, each row
// named on its left, each column headed, every cell captioned with its row's name. Used by
// the language test for docs/screenshots/languages.png.
//   await composeSheet(browser, { columns: ['main', ...], rows: [{ name: 'en', cells: [png, ...] }] }, file)
// A row may caption its cells itself (`captions: [...]`) instead of "name · column".
import { writeFileSync } from 'node:fs';

// `browser` is a launched playwright browser; cells are PNG buffers (null leaves a grey cell).
// Each cell is drawn `cellWidth` CSS pixels wide, its height kept in proportion to its shot.
export async function composeSheet(browser, { columns, rows, cellWidth = 300 }, file) {
  const page = await browser.newPage({ viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 });
  try {
    const grid = rows.map((r) => ({
      name: r.name,
      captions: r.captions ?? null,
      cells: r.cells.map((png) => (png ? `data:image/png;base64,${png.toString('base64')}` : null)),
    }));
    const dataUrl = await page.evaluate(async ({ columns, grid, cellWidth }) => {
      const load = (src) => new Promise((done, fail) => {
        const img = new Image();
        img.onload = () => done(img);
        img.onerror = () => fail(new Error('a screenshot could not be decoded'));
        img.src = src;
      });
      const images = await Promise.all(grid.map((r) => Promise.all(r.cells.map((c) => (c ? load(c) : null)))));
      const first = images.flat().find(Boolean);
      const cellHeight = first ? Math.round((cellWidth * first.naturalHeight) / first.naturalWidth) : cellWidth * 2;
      const GAP = 10, NAME = 64, HEAD = 40, CAPTION = 30;
      const canvas = document.createElement('canvas');
      canvas.width = NAME + columns.length * (cellWidth + GAP) + GAP;
      canvas.height = HEAD + grid.length * (CAPTION + cellHeight + GAP) + GAP;
      const ctx = canvas.getContext('2d');
      ctx.fillStyle = '#223';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      ctx.imageSmoothingEnabled = true;
      ctx.imageSmoothingQuality = 'high';
      ctx.fillStyle = '#fff';
      ctx.textAlign = 'center';
      ctx.textBaseline = 'middle';
      ctx.font = 'bold 22px sans-serif';
      columns.forEach((c, j) => ctx.fillText(c, NAME + GAP + j * (cellWidth + GAP) + cellWidth / 2, HEAD / 2 + 4));
      grid.forEach((r, i) => {
        const top = HEAD + i * (CAPTION + cellHeight + GAP);
        ctx.font = 'bold 30px sans-serif';
        ctx.fillText(r.name, NAME / 2 + GAP / 2, top + CAPTION + cellHeight / 2);
        ctx.font = '20px sans-serif';
        images[i].forEach((img, j) => {
          const left = NAME + GAP + j * (cellWidth + GAP);
          ctx.fillText(r.captions ? (r.captions[j] ?? '') : `${r.name} · ${columns[j]}`, left + cellWidth / 2, top + CAPTION / 2 + 2);
          if (img) ctx.drawImage(img, left, top + CAPTION, cellWidth, cellHeight);
          else {
            ctx.fillStyle = '#667';
            ctx.fillRect(left, top + CAPTION, cellWidth, cellHeight);
            ctx.fillStyle = '#fff';
          }
        });
      });
      return canvas.toDataURL('image/png');
    }, { columns, grid, cellWidth });
    writeFileSync(file, Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64'));
  } finally {
    await page.close();
  }
}
