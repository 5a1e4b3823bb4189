/*
 * Holds the help window's usage text as ordered pairs of heading and body, written in Turkish for
 * the teacher, and joins them into one plain string. helpSections returns the pairs in reading
 * order. helpText stacks each heading over its body and separates the sections with a blank line.
 * The headings are kept exactly as written, with their leading space and their own endings: most
 * end in ":" and one ends in " :". Each body is one long paragraph, left for the help window's
 * word wrap to break.
 */
#include "helptext.h"

namespace belvira {

using namespace Qt::StringLiterals;

// Written for a teacher who runs the class library; it describes what the program does,
// so a change of behaviour needs a change here.
QList<HelpSection> helpSections()
{
    // The text promises specific behaviour that has to stay true. F1 opens help, and Esc or X
    // closes it. F9 or the start button shows the menus. Book numbers are at most four characters,
    // padded with zeros on the left (7 becomes 0007). The default loan is 15 days. Fixed details
    // are saved to Belvira.ini on exit. A backup copies Data.mdb into a renameable "Yedek" folder.
    // Overdue loans show in red with a delay column. Teacher member numbers get five digits.
    // Returned books feed the statistics. Printing is open to every user.
    return {
        { u" PROGRAM KULLANIMI"_s,
            u"Belvira sınıf kitaplığınızın kitaplarını, üyelerini (öğrencilerinizi), ödünç "
            "verilen kitapları, kaybolan kitapların arşivini ve okuma istatistiklerini tek "
            "pencerede tutar. Program her açılışta kullanıcı adınızı ve şifrenizi sorar. "
            "Yaptığınız her değişiklik kaydettiğiniz anda veritabanına yazılır; programı "
            "kapatırken ayrıca kaydetmeniz gerekmez. Pencereyi simge durumuna küçülttüğünüzde "
            "program saatin yanındaki bildirim alanına çekilir: simgeye çift tıklayınca geri "
            "gelir, sağ tıklayınca \"Hakkında\", \"Aç\" ve \"Kapat\" seçenekleri çıkar. Bu "
            "yardım penceresini ana pencerede F1 tuşuyla açabilir, \"X\" düğmesiyle ya da Esc "
            "tuşuyla kapatabilirsiniz; gri başlık şeridinden tutarak taşıyabilirsiniz."_s },
        { u" YETKİ AYARLARI:"_s,
            u"Programı yöneten kullanıcı, \"KULLANICI YETKİLERİ\" menüsündeki \"Kullanıcı "
            "Ayarları ...\" ile diğer kullanıcıları ekler ve her birinin hangi menüleri ve "
            "komutları kullanabileceğini belirler; \"Kullanıcı Profilleri ...\" ile aynı "
            "yetkileri bir grup kullanıcıya birlikte verebilir. Yetkileri dikkatle verin: "
            "kitap ve arşiv kaydı silme, tablo boşaltma, veritabanı onarımı ve kullanıcı "
            "ayarları yalnızca güvendiğiniz kişilere açık olmalıdır. Her kullanıcı kendi "
            "şifresini \"Şifre Değiştir ...\" ile değiştirebilir. Bilgisayarı bir öğrenci "
            "görevliye bırakırken \"Kullanıcı Değiştir ...\" ile onun adıyla giriş yapın."_s },
        { u" PROGRAMI BAŞLATMA:"_s,
            u"Giriş yaptıktan sonra ana pencere açılır, ancak henüz hiçbir sayfa görünmez. "
            "Araç çubuğundaki \"Başlat\" düğmesine, \"Dosya\" menüsündeki \"Programı "
            "Başlat\" komutuna ya da F9 tuşuna basın: soldaki menü ile \"Sabit Bilgi\", "
            "\"Program Ayarları\" ve \"VT. İşlemleri\" düğmeleri görünür. Soldaki menüden "
            "istediğiniz sayfayı açın. Yetkiniz olmayan menüler ve düğmeler soluk görünür "
            "ve çalışmaz."_s },
        { u" SABİT BİLGİLER:"_s,
            u"\"Sabit Bilgi\" düğmesi okulun adını, sınıfı, okul müdürünü ve kitaplık "
            "sorumlusunu yazdığınız pencereyi açar. Okul ve sınıf adlarını boş bırakmayın: "
            "okulun adı ana pencerenin başlığında görünür, okul ve sınıf adı da yazdırılan "
            "her listenin başına basılır. Bu bilgiler program kapanırken Belvira.ini "
            "dosyasına kaydedilir."_s },
        { u" VERİTABANI İŞLEMLERİ:"_s,
            u"\"VT. İşlemleri\" düğmesinden ya da \"Dosya\" menüsünden iki işlem yapılır. "
            "\"Veritabanını Yedekle ...\" kitaplık veritabanını (Data.mdb) ve isterseniz ayar "
            "dosyalarını ve kullanıcıları seçtiğiniz yerde açılan \"Yedek\" klasörüne (adını "
            "değiştirebilirsiniz) kopyalar; yedeği düzenli olarak, tercihen bir USB belleğe "
            "alın. Aynı penceredeki \"Yedeği Geri Yükle...\" düğmesi bir yedeği geri koyar "
            "ve programı yeniden açar. \"Veritabanını Onar ...\" "
            "veritabanını sıkıştırıp onarır ve işlemden önceki ve sonraki boyutunu gösterir. "
            "Onarım için program veritabanını kapatır; onarım bitince programı kapatıp "
            "yeniden başlatın."_s },
        { u" PROGRAM AYARLARI:"_s,
            u"\"Program Ayarları\" penceresinin \"İade Süresi / Yazdırma\" sekmesinde "
            "kitapların üyelere kaç gün için verileceğini (ilk değer 15 gün) ve listelerin "
            "önizleme penceresi açılmadan doğrudan yazıcıya gönderilip gönderilmeyeceğini "
            "belirlersiniz. \"Liste Başlıkları\" sekmesinde yazdırılan listelerin "
            "başlıklarını değiştirirsiniz. \"Tablo Sil\" sekmesi seçtiğiniz tabloları (kitap "
            "listesi, üyeler, üyelerdeki kitaplar, arşiv, istatistikler, ayırtmalar) tümüyle "
            "boşaltır; "
            "bu işlem geri alınamaz, önce mutlaka yedek alın. Örneğin yeni öğretim yılına "
            "yalnızca istatistik kayıtlarını silerek başlayabilirsiniz."_s },
        { u" DEMİRBAŞ KİTAP GİRİŞİ:"_s,
            u"\"Kitap Listesi\" sayfasında \"Yeni Kayıt Ekle\" kitap kayıt penceresini açar. "
            "Demirbaş numarası en çok dört karakterdir; daha kısa yazılan numara soldan "
            "sıfırla dörde tamamlanır (7 yazarsanız 0007, 42 yazarsanız 0042 olur). Kitap "
            "verirken ve geri alırken kitap bu dört karakterle bulunur, bu yüzden her kitaba "
            "ayrı bir numara verin. Kitabın adını, yazarını, çevirmenini, türünü, sayfa "
            "sayısını ve öteki bilgilerini yazıp kaydedin; kelimelerin ilk harfleri "
            "kendiliğinden büyük yazılır. Bir kitabı değiştirmek için listede üzerine çift "
            "tıklayın. Listenin üstündeki arama kutusu demirbaş numarasına, kitabın adına ya "
            "da yazarına göre arar; bir sütun başlığına tıklayınca liste o sütuna göre "
            "sıralanır."_s },
        { u" KİTAP ALIŞ VERİŞİ :"_s,
            u"\"Kitap Ver/Al\" sayfasında kitap vermek için önce \"ÜYE NO\" kutusuna üyenin "
            "numarasını yazıp Enter tuşuna basın: üyenin adı görünür, üye hakkında not "
            "yazılmışsa görmek isteyip istemediğiniz sorulur. Sonra kitabın demirbaş "
            "numarasını yazın; dördüncü karakterde kitabın bilgileri ve iade tarihi (bugüne "
            "ödünç süresi eklenerek) görünür. \"Ödünç Kitap Ver\" düğmesine basıp onaylayınca "
            "kitap listeden çıkar ve üyeye verilmiş olur. Kitabı geri alırken \"Kitabı Geri "
            "Al\" bölümüne yalnızca demirbaş numarasını yazın; bilgiler görününce \"Kitabı "
            "Geri Al\" düğmesine basıp onaylayın. Kitap listeye döner ve üyenin okuduğu "
            "kitaplara eklenir."_s },
        { u" ÜYE KAYIT:"_s,
            u"\"Üye Listesi\" sayfasında \"Yeni Kayıt\" üye kayıt penceresini açar; üye "
            "numarasını (yalnızca rakam), adını soyadını ve adresini yazın. \"ÜYENİN:\" "
            "alanına yalnızca üye hakkındaki önemli notları yazın; bu not, üyeye kitap "
            "verirken size hatırlatılır. Öğrencilere okul numaralarını verin; öğretmen "
            "üyelerin numaralarını beş haneye tamamlayın (örneğin 10001, 10002), böylece "
            "öğrenci numaralarıyla karışmaz. Bir üyeyi değiştirmek için listede üzerine çift "
            "tıklayın; arama kutusu üye numarasına ya da adına göre arar."_s },
        { u" ÖDÜNÇTEKİ KİTAPLAR:"_s,
            u"\"Üyelerdeki Kitaplar\" sayfası üyelerde bulunan bütün kitapları iade tarihine "
            "göre sıralı gösterir. İade günü gelmiş ya da geçmiş kitaplar kırmızı yazılır, "
            "\"Gecikme\" sütunu kaç gün geciktiğini gösterir. Üstteki kutuya bir tarih yazıp "
            "\"Eşit/Eski Tarihleri Süz\" düğmesine basarsanız iade tarihi o gün ya da daha "
            "önce olan kitapların, yani gecikenlerin listesini alırsınız; bu listeyi "
            "yazdırıp öğrencilere hatırlatabilirsiniz. \"Sırala\" düğmesi yeniden bütün "
            "listeyi getirir. Kaybolan bir kitabı buradan \"Arşive Gönder\" ile arşive "
            "taşıyabilirsiniz."_s },
        { u" ARŞİV:"_s,
            u"Kaybolan, yıpranan ya da kullanımdan kaldırılan kitaplar silinmez, arşive "
            "gönderilir: kitap listesinde kitaba sağ tıklayıp \"Arşive Gönder\" seçin ya da "
            "üyedeki bir kitabı \"Üyelerdeki Kitaplar\" sayfasından gönderin. \"Arşiv\" "
            "sayfası arşivdeki kitapları ve sayısını gösterir. \"Geri Yükle\" kitabı yeniden "
            "kitap listesine koyar; \"Sil\" ise kitabı arşivden de tümüyle siler."_s },
        { u" İSTATİSTİKLER:"_s,
            u"Geri alınan her kitap bir okuma kaydı bırakır; \"İstatistikler\" sayfası bu "
            "kayıtlardan hesaplanır. \"En Çok Kitap Okuyanlar\" her üyenin okuduğu kitap "
            "sayısını, \"En Çok Okunan Kitaplar\" her kitabın kaç kez okunduğunu gösterir; "
            "sınır kutusuna bir sayı yazarsanız yalnızca en az o kadar okuyan üyeler ya da "
            "okunan kitaplar listelenir. \"Öğrenci/Okuduğu Kitaplar\" ile öğrenci numarasını "
            "yazarak ya da sağdaki listede adına tıklayarak bir öğrencinin okuduğu kitapları "
            "görürsünüz."_s },
        { u" YAZDIRMA:"_s,
            u"Kitap listesi, üye listesi, üyelerdeki kitaplar, arşiv ve iki istatistik "
            "listesi kendi sayfalarındaki \"Yazdır\" düğmesiyle yazdırılır. Liste önce "
            "önizleme penceresinde açılır; \"Program Ayarları\" penceresinde doğrudan "
            "yazdırmayı seçtiyseniz hemen yazıcıya gider. Listelerin başlıklarını \"Program "
            "Ayarları\" penceresinin \"Liste Başlıkları\" sekmesinde, okul ve sınıf adını "
            "\"Sabit Bilgi\" penceresinde belirlersiniz. Yazdırma bütün kullanıcılara "
            "açıktır."_s },
    };
}

// The sections are fetched fresh on each call, so an edit to helpSections shows up the next time
// the help window is built.
QString helpText()
{
    // One string per section, each heading followed by a newline and then its body.
    QStringList parts;
    // Visits the sections in reading order, so the joined text keeps the order that helpSections
    // gives.
    for (const HelpSection &section : helpSections())
        parts.append(section.heading + u'\n' + section.body);
    // Sections are joined by a blank line, with nothing trailing. Sections ("A", "x") and ("B",
    // "y") give "A\nx\n\nB\ny"; an empty list would give an empty string.
    return parts.join(u"\n\n"_s);
}

} // namespace belvira
