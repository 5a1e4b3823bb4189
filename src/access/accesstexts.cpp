/*
 * Builds the Turkish wording of the access-control dialogs and messages as one AccessTexts value,
 * fills the %s or %d mark that some of these texts carry with a value, and paints the small
 * picture the login dialog shows at its left. turkish() sets each text through references into the
 * groups of the value it returns, and calls loginPicture() for the image, so every call paints the
 * picture anew. fillIn() depends on neither and works on any text, such as the marked messages set
 * here.
 */
#include "accesstexts.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace belvira {

using namespace Qt::StringLiterals;

AccessTexts AccessTexts::turkish()
{
    AccessTexts t;

    // The short names are references, so every assignment below lands in t itself, and the filled
    // value is what the function returns at its end.
    auto &m = t.messages;
    m.autoLogonError = u"Otomatik giriş hatası !\nKullanıcı adı ve şifresi belli değil."_s;
    m.passwordChange.wrongCurrent = u"Eski şifreyi yanlış girdiniz !"_s;
    m.passwordChange.confirmationDiffers = u"Yeni şifreyi doğrulamak için tekrar girmelisiniz !"_s;
    m.passwordChange.newEqualsCurrent = u"Eski şifre ve yeni şifre aynı olamaz !"_s;
    m.passwordChange.required = u"Şifre gerekli !"_s;
    // This %d, like the %s marks further down, is what fillIn replaces with a value; only the
    // first mark of a text is ever filled.
    m.passwordChange.tooShort = u"En az şifre uzunluğu  %d"_s;
    m.passwordChange.weak = u"Geçersiz şifre türü !"_s;
    m.loginInvalid = u"Geçeriz kullanıcı şifresi !"_s;
    // The two adjacent literals are joined into one string before the suffix turns them into a
    // QString.
    m.firstStart = u"Yeni Giriş:\n\nKullanıcı Adı : Admin\nŞifre : Vorek\n\n"
                   u"Kullanıcı yetkilerini ayarlayın"_s;
    m.tooManyAttempts = u"%d geçersiz giriş denemeleri !"_s;
    m.passwordChanged = u"Şifre değişikliği başarılı !"_s;
    m.passwordEmpty = u"Giriş şifresi boş olamaz. \"%s\""_s;

    auto &l = t.login;
    l.windowCaption = u"Giriş"_s;
    l.labelUser = u"Kullanıcı Adı : "_s;
    l.labelPassword = u"Şifre :"_s;
    l.okButton = u"TAMAM"_s;
    l.cancelButton = u"İptal"_s;
    l.leftImage = loginPicture();

    auto &g = t.log;
    g.windowCaption = u"Güvenlik"_s;
    g.heading = u"Olay Görüntüleyici"_s;
    g.labelUser = u"Kullanıcı Adı :"_s;
    g.labelDate = u"Tarih :"_s;
    g.labelLevel = u"Min. Durum : "_s;
    g.columnLevel = u"Durum"_s;
    g.columnMessage = u"Durum Detayları"_s;
    g.columnUser = u"İsim"_s;
    g.columnDate = u"Tarih"_s;
    g.filterButton = u"Filtrele"_s;
    g.deleteButton = u"Kütüğü Sil"_s;
    g.confirmDelete = u"Kütük kayıtları tamamen silinsin mi ?"_s;
    g.closeButton = u"Kapat"_s;

    auto &u = t.userList;
    u.windowCaption = u"Güvenlik"_s;
    u.heading = u"Kullanıcı Ayarları"_s;
    u.columnName = u"İsim"_s;
    u.columnLogin = u"Kullanıcı Adı"_s;
    u.columnEmail = u"Mail"_s;
    u.addButton = u"Ekle"_s;
    u.changeButton = u"Değiştir"_s;
    u.deleteButton = u"Sil"_s;
    u.confirmDelete = u"\"%s\" adlı kullanıcı silinsin mi  ?"_s;
    u.rightsButton = u"Yetki Ver"_s;
    u.passwordButton = u"Şifre"_s;
    u.closeButton = u"Kapat"_s;

    auto &e = t.userEditor;
    e.windowCaption = u"Kullanıcı Yönetimi"_s;
    e.headingAdd = u"Kullanıcı Ekle"_s;
    e.headingChange = u"Kullanıcı Özelliklerini Değiştir"_s;
    e.labelName = u"İsim :"_s;
    e.labelLogin = u"Kullanıcı Adı : "_s;
    e.labelEmail = u"Mail : "_s;
    e.privilegedCheck = u"İmtiyazlı kullanıcı"_s;
    e.saveButton = u"Kaydet"_s;
    e.cancelButton = u"İptal"_s;

    auto &pe = t.profileEditor;
    pe.windowCaption = u"Kullanıcı Profili"_s;
    pe.headingAdd = u"Profil Ekle"_s;
    pe.headingChange = u"Profili Değiştir"_s;
    pe.labelName = u"Profil : "_s;
    pe.saveButton = u"Kaydet"_s;
    pe.cancelButton = u"İptal"_s;

    auto &pl = t.profileList;
    pl.windowCaption = u"Güvenlik"_s;
    pl.heading = u"Kullanıcı profili"_s;
    pl.columnProfile = u"Profil"_s;
    pl.addButton = u"Ekle"_s;
    pl.changeButton = u"Değiştir"_s;
    pl.deleteButton = u"Sil"_s;
    pl.confirmDelete = u"Oluşturulan profil \"%s\". Silmeyi onaylıyor musunuz ?"_s;
    pl.closeButton = u"Kapat"_s;

    auto &r = t.permissions;
    r.windowCaption = u"Güvenlik"_s;
    r.headingUser = u"Kullanıcı Yetki Ayarları : "_s;
    r.headingProfile = u"Profil Yetkileri : "_s;
    r.pageMenu = u"Menü Yetkileri"_s;
    r.pageCommands = u"Kullanım Yetkileri"_s;
    r.grantAllButton = u"Tümü"_s;
    r.denyAllButton = u"Hiçbiri"_s;
    r.saveButton = u"Kaydet"_s;
    r.cancelButton = u"İptal"_s;

    auto &c = t.passwordChange;
    c.windowCaption = u"Güvenlik"_s;
    c.heading = u"Şifre Değiştir"_s;
    c.labelCurrent = u"Eski Şifre :"_s;
    c.labelNew = u"Yeni Şifre :"_s;
    c.labelConfirm = u"Doğrula :"_s;
    c.saveButton = u"Kaydet"_s;
    c.cancelButton = u"İptal"_s;

    t.setPassword.windowCaption = u"\"%s\" adlı kullanıcı için yeni şifre belirle"_s;
    t.setPassword.label = u"Şifre : "_s;
    return t;
}

QString fillIn(const QString &text, const QString &value)
{
    QString result = text;
    // Only the first %s or %d is found; a text without either comes back unchanged. The
    // two-character mark is replaced by the value as it stands, and the value is not searched
    // again, so a value holding "%s" stays literal. Example: "En az şifre uzunluğu  %d" with "6"
    // ends in "  6".
    const qsizetype at = result.indexOf(QRegularExpression(u"%[sd]"_s));
    if (at >= 0)
        result.replace(at, 2, value);
    return result;
}

QString fillIn(const QString &text, int value)
{
    // QString::number writes plain digits without the locale's grouping, so 10000 is inserted as
    // "10000".
    return fillIn(text, QString::number(value));
}

QImage loginPicture()
{
    // A key on a small shield: the door of the program.
    QImage image(50, 24, QImage::Format_ARGB32_Premultiplied);
    // The 50 by 24 image starts fully transparent, so only the shield and key cover whatever lies
    // behind it in the dialog.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x1F, 0x4E, 0x8C);
    const QColor gold(0xE0, 0xA8, 0x20);
    QPainterPath shield;
    // The shield's top edge runs from x 8 to x 42 at y 2; the two curves meet in its lower point
    // at (25, 22).
    shield.moveTo(8, 2);
    shield.lineTo(42, 2);
    shield.quadTo(43, 16, 25, 22);
    shield.quadTo(7, 16, 8, 2);
    p.setPen(QPen(blue, 1.5));
    p.setBrush(QColor(0xE8, 0xF0, 0xFA));
    p.drawPath(shield);
    p.setPen(QPen(gold.darker(130), 1.2));
    p.setBrush(gold);
    // The key's ring has its centre at (17, 10) and radius 4.5, so its right edge lies at x 21.5,
    // which is where the shaft drawn next starts before running to x 35.
    p.drawEllipse(QPointF(17, 10), 4.5, 4.5);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(21.5, 10), QPointF(35, 10));
    // The two teeth hang down from the shaft at x 31 and x 34, reaching y 14 and y 13.
    p.drawLine(QPointF(31, 10), QPointF(31, 14));
    p.drawLine(QPointF(34, 10), QPointF(34, 13));
    // A white dot just left of the ring's centre stands for its hole; it is outlined with the
    // darker gold pen that is still set.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 10), 1.5, 1.5);
    return image;
}

} // namespace belvira
