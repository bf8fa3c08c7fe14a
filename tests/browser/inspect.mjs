// SPDX-License-Identifier: MIT
// What a visitor's browser makes of one gallery page, read from the live DOM.

/// Runs inside the page: describes the headings, every picture with its link and the text
/// under it, the navigation links and the image tables.
export function describePage() {
  const text = (node) => (node ? node.innerText.trim() : null);
  const link = (cell) => {
    const a = cell && cell.querySelector('a');
    return a ? { href: a.href, text: a.innerText.trim() } : null;
  };
  // The name and size under a picture: the text after its <br>, up to the paragraph mark.
  const description = (img) => {
    let node = (img.parentElement.tagName === 'A' ? img.parentElement : img).nextSibling;
    if (!node || node.nodeName !== 'BR') return null;
    let out = '';
    for (node = node.nextSibling; node && node.nodeName !== 'P'; node = node.nextSibling) {
      out += node.textContent;
    }
    return out.trim();
  };
  const navCells = [...document.querySelectorAll('td[width="50%"]')];
  const imageTables = [...document.querySelectorAll('table')].filter((t) => t.querySelector('img'));
  return {
    charset: document.characterSet,
    title: document.title,
    caption: text(document.querySelector('h1')),
    heading: text(document.querySelector('h2')),
    images: [...document.images].map((img) => ({
      src: img.src,
      complete: img.complete,
      naturalWidth: img.naturalWidth,
      naturalHeight: img.naturalHeight,
      linkHref: img.parentElement.tagName === 'A' ? img.parentElement.href : null,
      anyLink: img.closest('a') !== null,
      description: description(img),
      inCell: img.closest('td') !== null,
    })),
    navigation:
      navCells.length === 2 ? { previous: link(navCells[0]), next: link(navCells[1]) } : null,
    rowWidths: imageTables.flatMap((t) => [...t.rows].map((r) => r.cells.length)),
  };
}

/// Runs inside a modern page: scrolls every picture into view, so that lazy pictures load too,
/// waits until each has loaded or failed, and describes the page as describePage() does.
export async function describeModernPage() {
  const text = (node) => (node ? node.innerText.trim() : null);
  const link = (a) => (a ? { href: a.href, text: a.innerText.trim() } : null);
  const images = [...document.images];
  for (const img of images) {
    img.scrollIntoView();
    await img.decode().catch(() => {});
  }
  window.scrollTo(0, 0);
  return {
    charset: document.characterSet,
    title: document.title,
    caption: text(document.querySelector('h1')),
    heading: text(document.querySelector('h2')),
    images: images.map((img) => {
      const figure = img.closest('figure');
      return {
        src: img.src,
        alt: img.alt,
        complete: img.complete,
        naturalWidth: img.naturalWidth,
        naturalHeight: img.naturalHeight,
        linkHref: img.parentElement.tagName === 'A' ? img.parentElement.href : null,
        anyLink: img.closest('a') !== null,
        name: text(figure?.querySelector('.name')),
        size: text(figure?.querySelector('.size')),
      };
    }),
    navigation: {
      previous: link(document.querySelector('nav a[rel="prev"]')),
      next: link(document.querySelector('nav a[rel="next"]')),
      numbers: [...document.querySelectorAll('nav a:not([rel])')].map(link),
    },
  };
}

/// Runs inside a page: whether it is wider than the window.
export function overflows() {
  return document.scrollingElement.scrollWidth > window.innerWidth;
}
