<?php
// The operator's forms in wp-admin: each record type shows its own fields with their labels
// and inputs (dates with a picker, numbers, yes/no, a destination to choose, the picture), and
// every save meets the rules of a data file. A refused save changes nothing: the form comes
// back with what was typed and, at its top, which field was refused and why.

defined( 'ABSPATH' ) || exit;

// What the form of each type says besides its fields.
function ravok_form_notes(): array {
	return array(
		'destinosravok'       => 'Um destino publicado aparece no jogo na hora, antes do primeiro dia do evento (o jogo não espera a data): publique-o no primeiro dia, ou entregue os códigos dele só nesse dia. O jogo deixa de mostrá-lo depois do último dia. A imagem do destino é a "Imagem destacada", ao lado.',
		'passwordsravok'      => 'O jogo compara o código sem distinguir maiúsculas de minúsculas e aceita-o só no destino dele, e só se esse destino pede código.',
		'alloweddevicesravok' => 'A lista de aparelhos é uma conveniência, não um controle de acesso: o identificador de um navegador é criado pela própria página e guardado nele, e quem lê esta lista (com a senha do jogo, que vai em todo aparelho) pode copiá-lo. Um aparelho da lista abre a caverna sem as verificações do menu.',
		'clientesravok'       => 'O jogo envia o nome e, depois de " | ", o shopping que o jogador digitou.',
	);
}

function ravok_form_boxes(): void {
	foreach ( array_keys( ravok_record_types() ) as $type ) {
		add_meta_box( 'ravok_fields', 'Dados', 'ravok_form_box', $type, 'normal', 'high' );
	}
}
add_action( 'add_meta_boxes', 'ravok_form_boxes' );

// Codes and players are named after their code and name: their form has no title box.
function ravok_form_without_title(): void {
	$type = isset( $_GET['post'] ) ? get_post_type( (int) $_GET['post'] ) : ( $_GET['post_type'] ?? '' );
	if ( in_array( $type, array( 'passwordsravok', RAVOK_PRIVATE_TYPE ), true ) ) {
		remove_post_type_support( $type, 'title' );
	}
}
add_action( 'load-post.php', 'ravok_form_without_title' );
add_action( 'load-post-new.php', 'ravok_form_without_title' );

function ravok_title_placeholder( string $text, WP_Post $post ): string {
	return ravok_record_types()[ $post->post_type ]['title'] ?? $text;
}
add_filter( 'enter_title_here', 'ravok_title_placeholder', 10, 2 );

// The key of the refused save waiting to be shown to this user.
function ravok_refusal_key( int $post_id ): string {
	return 'ravok_refused_' . get_current_user_id() . '_' . $post_id;
}

function ravok_form_box( WP_Post $post ): void {
	$record = 'auto-draft' === $post->post_status ? array() : ravok_stored_record( $post );
	$values = ravok_refused_values() + $record;
	printf( '<p class="description">%s</p>', esc_html( ravok_form_notes()[ $post->post_type ] ) );
	echo '<table class="form-table" role="presentation">';
	foreach ( ravok_record_types()[ $post->post_type ]['fields'] as $field => list( , $label, $input ) ) {
		printf( '<tr><th scope="row"><label for="ravok-%1$s">%2$s</label></th><td>', esc_attr( $field ), esc_html( $label ) );
		ravok_form_input( $field, $input, (string) ( $values[ $field ] ?? '' ) );
		echo '</td></tr>';
	}
	echo '</table>';
}

// One field's input, showing its value as the site stores it.
function ravok_form_input( string $field, string $input, string $value ): void {
	$name = 'ravok[' . $field . ']';
	$id   = 'ravok-' . $field;
	switch ( $input ) {
		case 'date':
			$iso = preg_match( '#^([0-9]{2})/([0-9]{2})/([0-9]{4})$#', $value, $m ) && checkdate( (int) $m[2], (int) $m[1], (int) $m[3] ) ? "{$m[3]}-{$m[2]}-{$m[1]}" : null;
			// A stored value that is no date stays visible, as text, until it is corrected.
			printf( '<input type="%s" id="%s" name="%s" value="%s" placeholder="dd/mm/aaaa" />', null === $iso ? 'text' : 'date', esc_attr( $id ), esc_attr( $name ), esc_attr( $iso ?? $value ) );
			break;
		case 'degrees':
		case 'metres':
			// A value that is no number stays visible, as text, until it is corrected.
			$kind = '' === $value || is_numeric( $value ) ? 'number' : 'text';
			$step = 'degrees' === $input ? 'step="any" min="-180" max="180"' : 'step="1" min="1"';
			printf( '<input type="%s" %s id="%s" name="%s" value="%s" />%s', esc_attr( $kind ), $step, esc_attr( $id ), esc_attr( $name ), esc_attr( $value ), 'metres' === $input ? ' m' : '' );
			break;
		case 'switch':
		case 'used':
			$on = 'switch' === $input ? ravok_asks_codes( $value ) : 'on' === strtolower( $value );
			printf( '<input type="hidden" name="%1$s" value="" /><label><input type="checkbox" id="%2$s" name="%1$s" value="%3$s"%4$s /> Sim</label>', esc_attr( $name ), esc_attr( $id ), 'switch' === $input ? '1' : 'on', checked( $on, true, false ) );
			break;
		case 'destination':
			$destinations = ravok_site_destinations();
			printf( '<select id="%s" name="%s"><option value="">(escolha o destino)</option>', esc_attr( $id ), esc_attr( $name ) );
			if ( '' !== $value && ! isset( $destinations[ $value ] ) ) {
				printf( '<option value="%1$s" selected>(%1$s, não existe)</option>', esc_attr( $value ) );
			}
			foreach ( $destinations as $destination_id => $destination ) {
				printf( '<option value="%s"%s>%s</option>', esc_attr( $destination_id ), selected( $value, (string) $destination_id, false ), esc_html( $destination['title'] . " ($destination_id)" ) );
			}
			echo '</select>';
			break;
		default:
			$types = array( 'url' => 'url', 'tel' => 'tel', 'email' => 'text' );
			printf( '<input type="%s" class="regular-text" id="%s" name="%s" value="%s"%s />', esc_attr( $types[ $input ] ?? 'text' ), esc_attr( $id ), esc_attr( $name ), esc_attr( $value ), 'email' === $input ? ' inputmode="email"' : '' );
	}
}

// The form's values as the rules read them: dates from the picker written dd/MM/yyyy.
function ravok_form_values( string $type ): array {
	$posted = isset( $_POST['ravok'] ) && is_array( $_POST['ravok'] ) ? wp_unslash( $_POST['ravok'] ) : array();
	$values = array();
	foreach ( ravok_record_types()[ $type ]['fields'] as $field => list( , , $input ) ) {
		if ( ! isset( $posted[ $field ] ) || ! is_string( $posted[ $field ] ) ) {
			continue;
		}
		$value = $posted[ $field ];
		if ( 'date' === $input && preg_match( '/^([0-9]{4})-([0-9]{2})-([0-9]{2})$/', $value, $m ) ) {
			$value = "{$m[3]}/{$m[2]}/{$m[1]}";
		}
		$values[ $field ] = $value;
	}
	if ( isset( $_POST['post_title'] ) && post_type_supports( $type, 'title' ) ) {
		$values['title'] = (string) wp_unslash( $_POST['post_title'] );
	}
	return $values;
}

// Before WordPress saves the form: the record as it would be is checked; a refused one goes
// back to its form, saving nothing.
function ravok_check_form_save(): void {
	if ( 'POST' !== ( $_SERVER['REQUEST_METHOD'] ?? '' ) || 'editpost' !== ( $_POST['action'] ?? '' ) ) {
		return;
	}
	$post = get_post( (int) ( $_POST['post_ID'] ?? 0 ) );
	if ( ! $post || ! ravok_is_record_type( $post->post_type ) ) {
		return;
	}
	check_admin_referer( 'update-post_' . $post->ID );
	if ( ! current_user_can( 'edit_post', $post->ID ) ) {
		return;
	}
	$values = ravok_form_values( $post->post_type );
	$check  = ravok_check_site_save( $post->post_type, $post, $values );
	if ( $check->errors ) {
		set_transient( ravok_refusal_key( $post->ID ), array( 'values' => $values, 'errors' => $check->errors ), 10 * MINUTE_IN_SECONDS );
		wp_safe_redirect( add_query_arg( array( 'post' => $post->ID, 'action' => 'edit' ), admin_url( 'post.php' ) ) );
		exit;
	}
	delete_transient( ravok_refusal_key( $post->ID ) );
	// WordPress saves the title from the form: codes and players take theirs from their fields.
	$_POST['post_title'] = wp_slash( $check->clean['title'] );
	ravok_form_checked( $post->ID, $check->clean );
}
add_action( 'load-post.php', 'ravok_check_form_save' );

// The fields of the form that passed the check, kept from the check to the save.
function ravok_form_checked( int $post_id = 0, ?array $fields = null ): ?array {
	static $checked = array();
	if ( null !== $fields ) {
		$checked[ $post_id ] = $fields;
	}
	return $checked[ $post_id ] ?? null;
}

function ravok_save_form_fields( int $post_id, WP_Post $post ): void {
	$fields = ravok_form_checked( $post_id );
	if ( null === $fields || wp_is_post_revision( $post_id ) ) {
		return;
	}
	foreach ( ravok_field_kinds( $post->post_type ) as $field => $kind ) {
		if ( ! array_key_exists( $field, $fields ) ) {
			continue;
		}
		if ( 'password_ravok_used_password' === $field ) {
			ravok_set_code_used( $post_id, 'on' === $fields[ $field ] );
		} else {
			ravok_store_field( $post_id, $field, $kind, $fields[ $field ] );
		}
	}
}
add_action( 'save_post', 'ravok_save_form_fields', 10, 2 );

// The refusal at the top of the form, each field by its label, in Portuguese.
function ravok_form_refusal_notice(): void {
	$screen = get_current_screen();
	$post   = isset( $_GET['post'] ) ? get_post( (int) $_GET['post'] ) : null;
	if ( ! $screen || 'post' !== $screen->base || ! $post || ! ravok_is_record_type( $post->post_type ) ) {
		return;
	}
	$refused = get_transient( ravok_refusal_key( $post->ID ) );
	if ( ! is_array( $refused ) ) {
		return;
	}
	delete_transient( ravok_refusal_key( $post->ID ) );
	$fields = ravok_record_types()[ $post->post_type ]['fields'];
	echo '<div class="notice notice-error ravok-refused"><p><strong>Nada foi salvo: corrija o que está abaixo e salve de novo.</strong></p><ul>';
	foreach ( $refused['errors'] as $error ) {
		$label = 'title' === $error->field ? ravok_admin_title_label( $post->post_type ) : ( $fields[ $error->field ][1] ?? $error->field );
		printf( '<li><strong>%s</strong>: %s</li>', esc_html( $label ), esc_html( $error->pt ) );
	}
	echo '</ul></div>';
	// The form shows what was typed, the title too.
	if ( isset( $refused['values']['title'], $GLOBALS['post'] ) && $GLOBALS['post'] instanceof WP_Post ) {
		$GLOBALS['post']->post_title = $refused['values']['title'];
	}
	ravok_refused_values( $refused['values'] );
}

// What the refused save had typed, for the form shown again (empty otherwise).
function ravok_refused_values( ?array $set = null ): array {
	static $values = array();
	if ( null !== $set ) {
		$values = $set;
	}
	return $values;
}
add_action( 'admin_notices', 'ravok_form_refusal_notice' );
