// The students' catalogue: search as you type, the showcase, and the request form.
// Every text from the store is put into the page with textContent, never as HTML.
(function () {
  'use strict';
  var ara = document.getElementById('ara');
  var sonuclar = document.getElementById('sonuclar');
  var bilgi = document.getElementById('bilgi');
  var dahaFazla = document.getElementById('dahaFazla');
  var pencere = document.getElementById('ayirtPencere');
  var form = document.getElementById('ayirtForm');
  var sonuc = document.getElementById('ayirtSonuc');
  var secilen = null;
  var sayfa = 1;
  var istekSirasi = 0;
  var zamanlayici = null;

  function el(tag, cls, text) {
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined && text !== null) e.textContent = text;
    return e;
  }

  function tarih(iso) {
    var p = iso.split('-');
    return p[2] + '.' + p[1] + '.' + p[0];
  }

  function kitapKarti(k) {
    var li = el('li', 'kitap');
    li.dataset.demirbasNo = k.demirbasNo;
    var btn = el('button', 'ayirt', 'Ayırt');
    btn.type = 'button';
    btn.addEventListener('click', function () { ac(k); });
    li.appendChild(btn);
    li.appendChild(el('div', 'ad', k.kitapAdi));
    var bilgiler = [];
    if (k.yazari) bilgiler.push(k.yazari);
    if (k.ceviren) bilgiler.push('Çeviren: ' + k.ceviren);
    if (k.basimYili) bilgiler.push(String(k.basimYili));
    if (k.sayfaSayisi) bilgiler.push(k.sayfaSayisi + ' sayfa');
    li.appendChild(el('div', 'ayrinti', bilgiler.join(' · ')));
    var durum = k.durum === 'rafta' ? 'Rafta'
      : 'Ödünçte' + (k.iadeTarihi ? ' — iade: ' + tarih(k.iadeTarihi) : '');
    li.appendChild(el('span', 'durum ' + (k.durum === 'rafta' ? 'rafta' : 'oduncte'), durum));
    if (k.ayirtmaSayisi > 0)
      li.appendChild(el('div', 'ayrinti', 'Bekleyen istek: ' + k.ayirtmaSayisi));
    return li;
  }

  function getir(adres, tamam) {
    fetch(adres, { headers: { 'Accept': 'application/json' } })
      .then(function (r) { return r.json().then(function (j) { return { ok: r.ok, j: j }; }); })
      .then(function (c) { tamam(c.ok ? c.j : null, c.ok ? null : c.j.hata); })
      .catch(function () { tamam(null, 'Katalog şu an yanıt vermiyor.'); });
  }

  function ara_(ekle) {
    var metin = ara.value.trim();
    var sira = ++istekSirasi;
    if (!ekle) sayfa = 1;
    if (metin === '') {
      sonuclar.replaceChildren();
      bilgi.textContent = '';
      dahaFazla.hidden = true;
      return;
    }
    getir('/api/kitaplar?ara=' + encodeURIComponent(metin) + '&sayfa=' + sayfa, function (j, hata) {
      if (sira !== istekSirasi) return; // a newer search is on its way
      if (!ekle) sonuclar.replaceChildren();
      if (!j) { bilgi.textContent = hata; dahaFazla.hidden = true; return; }
      j.kitaplar.forEach(function (k) { sonuclar.appendChild(kitapKarti(k)); });
      bilgi.textContent = j.toplam === 0 ? 'Bulunamadı.' : j.toplam + ' kitap bulundu.';
      dahaFazla.hidden = sonuclar.children.length >= j.toplam;
    });
  }

  function vitrin() {
    getir('/api/vitrin', function (j) {
      if (!j) return;
      var okunan = document.getElementById('enCokOkunanlar');
      j.enCokOkunanlar.forEach(function (t) {
        okunan.appendChild(el('li', null, t.kitapAdi + ' (' + t.okunma + ' kez)'));
      });
      var yeni = document.getElementById('yeniKitaplar');
      j.yeniKitaplar.forEach(function (k) { yeni.appendChild(kitapKarti(k)); });
    });
  }

  function ac(k) {
    secilen = k;
    document.getElementById('ayirtKitap').textContent = k.kitapAdi + ' (' + k.demirbasNo + ')';
    sonuc.textContent = '';
    if (pencere.showModal) pencere.showModal(); else pencere.setAttribute('open', '');
    document.getElementById('uyeNo').focus();
  }

  form.addEventListener('submit', function (e) {
    e.preventDefault();
    if (!secilen) return;
    var govde = JSON.stringify({
      uyeNo: document.getElementById('uyeNo').value.trim(),
      uyeAdi: document.getElementById('uyeAdi').value,
      demirbasNo: secilen.demirbasNo
    });
    sonuc.textContent = 'Gönderiliyor…';
    fetch('/api/ayirt', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: govde })
      .then(function (r) { return r.json(); })
      .then(function (j) { sonuc.textContent = j.mesaj || j.hata; })
      .catch(function () { sonuc.textContent = 'İstek gönderilemedi.'; });
  });
  document.getElementById('ayirtKapat').addEventListener('click', function () { pencere.close(); });

  ara.addEventListener('input', function () {
    clearTimeout(zamanlayici);
    zamanlayici = setTimeout(function () { ara_(false); }, 150);
  });
  dahaFazla.addEventListener('click', function () { sayfa += 1; ara_(true); });

  vitrin();
}());
